// tovelin-bench: searches a fixed list of positions to fixed depths from an
// empty table and history and a fixed generator state. The total node count
// is the search's signature: any change to what the search does shows in it.
// It takes no arguments but --help; any other gets a one-line usage on
// standard error and exit status 2.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "board/movegen.h"
#include "board/position.h"
#include "board/setup.h"
#include "board/variant.h"
#include "interface/thinking.h"
#include "notation/print.h"
#include "search/report.h"
#include "search/search.h"
#include "tools/bench_positions.h"

namespace {

constexpr const char* usage_text = "usage: tovelin-bench [--help]";

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::puts(usage_text);
            return 0;
        }
        std::fprintf(stderr, "tovelin-bench: takes no arguments (%s)\n", usage_text);
        return 2;
    }

    // The thinking lines go nowhere; the summary goes to the real output.
    std::FILE* out = fdopen(dup(fileno(stdout)), "w");
    if (!out || !std::freopen("/dev/null", "w", stdout))
        return 1;

    prepare_start_up();
    show_thinking = 1;
    report_thinking = print_thinking;
    int64_t total_nodes = 0;
    double total_seconds = 0;
    for (const bench_position& p : bench_positions) {
        set_variant(p.knightmate);
        random_state = 1;
        if (!read_fen(p.fen)) {
            std::fprintf(out, "%s: fen refused\n", p.name);
            return 1;
        }
        clear_trans_table();
        history.fill(0);
        const auto start = std::chrono::steady_clock::now();
        const unsigned move = root_search(p.depth);
        total_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total_nodes += nodes;
        std::fflush(stdout);
        std::fprintf(out, "%-13s depth %2d score %6d nodes %9lld move ", p.name, p.depth, root_score,
                     static_cast<long long>(nodes));
        std::fflush(out);
        // The move is printed in its own position, through the engine's printer.
        std::FILE* saved = stdout;
        stdout = out;
        print_move_coord(move);
        stdout = saved;
        std::fputc('\n', out);
    }
    std::fprintf(out, "nodes per second %.0f\n", total_seconds > 0 ? total_nodes / total_seconds : 0.0);
    std::fprintf(out, "total nodes %lld\n", static_cast<long long>(total_nodes));
    return 0;
}
