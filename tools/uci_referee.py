#!/usr/bin/env python3
"""uci_referee.py: Tovelin against a UCI opponent, on real clocks.

    tools/uci_referee.py build/tovelin [--opponent PATH] [--variant chess|knightmate]
        [--games N] [--tc MOVES/SECONDS | --base SECONDS --inc SECONDS] [--skill N]
        [--max-moves N] [--log FILE]

The opponent is Debian's fairy-stockfish by default, at a low Skill Level and
with its UCI_Variant set; a second instance of it is the arbiter. Each move is
timed from the "go" that asks for it to the "bestmove" that gives it; a side
whose clock runs out loses. Every move of either side, and the line of every
info line of Tovelin's, must be legal by the arbiter's move list ("go perft 1");
an illegal move loses the game. A game ends by mate, stalemate, threefold
repetition, the fifty-move rule, or as a draw at --max-moves moves each. Colours
alternate, Tovelin has White in game 1. Prints a line a game and last:

    tovelin: +W =D -L, illegal I, time-losses T, crashes C, pv-lines P checked, B bad
"""
import argparse
import os
import select
import shutil
import subprocess
import sys
import time


class EngineGone(Exception):
    pass


class Engine:
    def __init__(self, command, name, log):
        self.name, self.log = name, log
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0)
        self.pending = b""

    def send(self, line):
        if self.log:
            self.log.write(f"{time.monotonic():.3f} > {self.name}: {line}\n")
        try:
            self.process.stdin.write((line + "\n").encode())
        except (BrokenPipeError, OSError):
            raise EngineGone(self.name)

    def read_line(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                raise EngineGone(self.name)
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        text = line.decode(errors="replace").rstrip("\r")
        if self.log:
            self.log.write(f"{time.monotonic():.3f} < {self.name}: {text}\n")
        return text

    def wait_for(self, start, timeout=30):
        while True:
            line = self.read_line(timeout)
            if line is None:
                raise EngineGone(f"{self.name}: no '{start}'")
            if line.startswith(start):
                return line

    def start(self, variant, options=()):
        self.send("uci")
        self.wait_for("uciok")
        if variant != "chess":
            self.send(f"setoption name UCI_Variant value {variant}")
        for name, value in options:
            self.send(f"setoption name {name} value {value}")
        self.sync()

    def sync(self):
        self.send("isready")
        self.wait_for("readyok")

    def stop(self):
        try:
            self.send("quit")
            self.process.wait(5)
        except (EngineGone, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


class Arbiter:
    """Legal moves, check and the FEN of a position, from Fairy-Stockfish."""

    def __init__(self, command, variant, log):
        self.engine = Engine(command, "arbiter", None)
        self.engine.start(variant)
        self.cache = {}

    def position(self, moves):
        self.engine.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))

    def legal_moves(self, moves):
        key = " ".join(moves)
        if key not in self.cache:
            self.position(moves)
            self.engine.send("go perft 1")
            legal = set()
            while True:
                line = self.engine.wait_for("")
                if line.startswith("Nodes searched"):
                    break
                if ": " in line:
                    legal.add(line.split(":")[0].strip())
            if len(self.cache) > 20000:
                self.cache.clear()
            self.cache[key] = legal
        return self.cache[key]

    def describe(self, moves):
        """(fen, in_check)"""
        self.position(moves)
        self.engine.send("d")
        fen, checkers = None, ""
        while True:
            line = self.engine.wait_for("")
            if line.startswith("Fen:"):
                fen = line[4:].strip()
            if line.startswith("Checkers:"):
                checkers = line[9:].strip()
                break
        return fen, bool(checkers)


def line_is_legal(arbiter, moves, pv):
    line = list(moves)
    for move in pv:
        if move not in arbiter.legal_moves(line):
            return False
        line.append(move)
    return True


def play_game(number, tovelin_white, args, tovelin_cmd, opponent_cmd, arbiter, log, stats):
    engines = {}
    try:
        engines["tovelin"] = Engine(tovelin_cmd, "tovelin", log)
        engines["opponent"] = Engine(opponent_cmd, "opponent", log)
        engines["tovelin"].start(args.variant)
        engines["opponent"].start(args.variant, [("Skill Level", args.skill)])
    except EngineGone as gone:
        stats["crashes"] += 1
        return f"game {number}: could not start: {gone}", None
    for engine in engines.values():
        engine.send("ucinewgame")
        engine.sync()
    sides = ["tovelin", "opponent"] if tovelin_white else ["opponent", "tovelin"]
    remaining = [args.base * 1000.0, args.base * 1000.0]
    moves, seen = [], {}
    result, reason = None, None

    def finish(score_white, why):
        return score_white, why

    # A control of MOVES moves: the base again after each side's MOVES-th move.
    while result is None:
        turn = len(moves) % 2
        name = sides[turn]
        engine = engines[name]
        legal = arbiter.legal_moves(moves)
        fen, in_check = arbiter.describe(moves)
        if not legal:
            result = finish(("0-1" if turn == 0 else "1-0") if in_check else "1/2-1/2",
                            "checkmate" if in_check else "stalemate")
            break
        fields = fen.split()
        if len(fields) > 4 and int(fields[4]) >= 100:
            result = finish("1/2-1/2", "fifty moves")
            break
        key = " ".join(fields[:4])
        seen[key] = seen.get(key, 0) + 1
        if seen[key] >= 3:
            result = finish("1/2-1/2", "repetition")
            break
        if len(moves) >= 2 * args.max_moves:
            result = finish("1/2-1/2", f"{args.max_moves} moves")
            break

        go = f"go wtime {int(remaining[0])} btime {int(remaining[1])}"
        if args.inc:
            go += f" winc {int(args.inc * 1000)} binc {int(args.inc * 1000)}"
        if args.moves:
            made = len(moves) // 2
            go += f" movestogo {args.moves - made % args.moves}"
        infos = []
        try:
            engine.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
            started = time.monotonic()
            engine.send(go)
            best = None
            while best is None:
                left = remaining[turn] / 1000 - (time.monotonic() - started)
                line = engine.read_line(max(left, 0) + 5)
                if line is None:
                    break
                if line.startswith("bestmove"):
                    best = line.split()[1] if len(line.split()) > 1 else ""
                elif line.startswith("info") and " pv " in line:
                    infos.append(line)
            used = (time.monotonic() - started) * 1000
        except EngineGone as gone:
            if name == "tovelin":
                stats["crashes"] += 1
            result = finish("0-1" if turn == 0 else "1-0", f"{gone} ended")
            break
        remaining[turn] -= used
        if name == "tovelin":
            stats["tovelin_ms"] += used
            stats["tovelin_moves"] += 1
            stats["longest_ms"] = max(stats["longest_ms"], used)
            stats["least_left_ms"] = min(stats["least_left_ms"], remaining[turn])
        if best is None or remaining[turn] < 0:
            if name == "tovelin":
                stats["time_losses"] += 1
            result = finish("0-1" if turn == 0 else "1-0", f"{name} lost on time")
            break
        if best not in legal:
            if name == "tovelin":
                stats["illegal"] += 1
            result = finish("0-1" if turn == 0 else "1-0", f"{name} played an illegal move {best}")
            break
        if name == "tovelin":
            for info in infos:
                pv = info.split(" pv ", 1)[1].split()
                stats["pv_checked"] += 1
                if not line_is_legal(arbiter, moves, pv):
                    stats["pv_bad"] += 1
                    print(f"  bad line after {' '.join(moves) or 'the start'}: {info}", flush=True)
        moves.append(best)
        if args.inc:
            remaining[turn] += args.inc * 1000
        if args.moves:
            made_by_side = (len(moves) + (1 - turn)) // 2
            if made_by_side % args.moves == 0:
                remaining[turn] += args.base * 1000.0
    for engine in engines.values():
        engine.stop()
    score, why = result
    tovelin_colour = "white" if tovelin_white else "black"
    if score == "1/2-1/2":
        stats["draws"] += 1
    elif (score == "1-0") == tovelin_white:
        stats["wins"] += 1
    else:
        stats["losses"] += 1
    return (f"game {number}: tovelin {tovelin_colour}, {score}, {why} after {(len(moves) + 1) // 2} moves",
            moves)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tovelin")
    parser.add_argument("--opponent", default=shutil.which("fairy-stockfish") or "/usr/games/fairy-stockfish")
    parser.add_argument("--variant", default="chess", choices=["chess", "knightmate"])
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--tc", help="MOVES/SECONDS, such as 40/30")
    parser.add_argument("--base", type=float, default=60, help="seconds for the game (with --inc)")
    parser.add_argument("--inc", type=float, default=0, help="seconds added after each move")
    parser.add_argument("--skill", type=int, default=3)
    parser.add_argument("--max-moves", type=int, default=150)
    parser.add_argument("--log", help="every line between the referee and the engines")
    args = parser.parse_args()
    args.moves = 0
    if args.tc:
        moves, seconds = args.tc.split("/")
        args.moves, args.base, args.inc = int(moves), float(seconds), 0
    if not os.access(args.opponent, os.X_OK):
        sys.exit(f"no opponent at {args.opponent}: apt-get install fairy-stockfish")
    log = open(args.log, "w") if args.log else None
    arbiter = Arbiter([args.opponent], args.variant, log)
    stats = dict(wins=0, draws=0, losses=0, illegal=0, time_losses=0, crashes=0, pv_checked=0, pv_bad=0,
                 tovelin_ms=0.0, tovelin_moves=0, longest_ms=0.0, least_left_ms=float("inf"))
    clock = f"{args.moves} moves in {args.base:g} s" if args.moves else f"{args.base:g} s + {args.inc:g} s"
    print(f"match: {args.games} game(s) of {args.variant} at {clock}, tovelin against "
          f"{os.path.basename(args.opponent)} (Skill Level {args.skill})", flush=True)
    for number in range(1, args.games + 1):
        line, _ = play_game(number, number % 2 == 1, args, [args.tovelin], [args.opponent], arbiter, log, stats)
        print(line, flush=True)
    arbiter.engine.stop()
    if stats["tovelin_moves"]:
        print(f"tovelin's moves: {stats['tovelin_moves']}, average {stats['tovelin_ms'] / stats['tovelin_moves']:.0f} ms,"
              f" longest {stats['longest_ms']:.0f} ms, least left on its clock {stats['least_left_ms']:.0f} ms")
    print(f"tovelin: +{stats['wins']} ={stats['draws']} -{stats['losses']}, illegal {stats['illegal']}, "
          f"time-losses {stats['time_losses']}, crashes {stats['crashes']}, "
          f"pv-lines {stats['pv_checked']} checked, {stats['pv_bad']} bad")
    bad = stats["illegal"] + stats["time_losses"] + stats["crashes"] + stats["pv_bad"]
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
