#!/usr/bin/env bash
# tests/fuzz/run.sh [SECONDS]: both libFuzzer targets, built by clang under
# the sanitizers in build-fuzz, run once over the inputs that once made them
# fail, then each for SECONDS (default 120) from a copy of its seed corpus,
# the two side by side. A crash, a sanitizer report or an input that takes
# over 10 seconds fails the run. CI runs it from the top of the source tree.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-120}

command -v clang++ >/dev/null || { apt-get update -qq && apt-get install -y -qq clang; }
clang_major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\)\..*/\1/p' | head -n1)
[[ -f $(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a ]] ||
  { apt-get update -qq && apt-get install -y -qq "libclang-rt-$clang_major-dev"; }
rm -rf build-fuzz
CC=clang CXX=clang++ cmake -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVELIN_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j2 --target tovelin-commands-fuzz tovelin-book-fuzz

export ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fuzz_options=(-timeout=10 -rss_limit_mb=4096)
targets=(commands book)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  fuzzer=build-fuzz/tests/fuzz/tovelin-$target-fuzz
  regressions=(tests/fuzz/regressions/$target/*)
  if [[ -e ${regressions[0]} ]]; then
    "$fuzzer" "${fuzz_options[@]}" "${regressions[@]}"
  fi
  mkdir -p "$work/$target"
  cp tests/fuzz/corpus/$target/* "$work/$target/"
done

source_dir=$PWD
pids=()
for target in "${targets[@]}"; do
  (cd "$work" && exec "$source_dir/build-fuzz/tests/fuzz/tovelin-$target-fuzz" "${fuzz_options[@]}" \
     -max_total_time="$seconds" -print_final_stats=1 -dict="$source_dir/tests/fuzz/$target.dict" \
     -artifact_prefix="$work/$target-" "$target" >"$target.log" 2>&1) &
  pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed+=("${targets[$i]}")
done
for target in "${targets[@]}"; do
  echo "+ tovelin-$target-fuzz: the end of its log"
  tail -n 12 "$work/$target.log"
done
for target in "${failed[@]}"; do
  echo "tovelin-$target-fuzz found a failing input; its whole log:" >&2
  cat "$work/$target.log" >&2
done
((${#failed[@]} == 0))
