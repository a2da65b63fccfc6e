#!/usr/bin/env python3
"""Plays tovelin against itself through pipes in xboard mode, keeping real
clocks as a GUI does, and fails on any move that takes its side's clock
below zero or, under "st 1", any move over 1.25 s.

usage: clock_referee.py TOVELIN [--plies-scale X]

Each game starts two fresh engines (the engine asks for that with
feature reuse=0). Before every move the side to move gets "time" and "otim"
with both clocks in centiseconds, then the opponent's move ("go" for the
first); the time of the move runs from writing that line to reading the
engine's "move" line. Under "st" the clock is the move's own and nothing
else is sent. The games of all controls run side by side: each engine
thinks only on its own move, and every limit is on wall-clock time, so a
loaded machine makes the engines search less, not longer.
"""

import argparse
import queue
import subprocess
import sys
import threading
import time

# name, the control line, base seconds, moves per control (0: the whole
# game), increment seconds, the longest move under "st" (or None), plies.
CONTROLS = [
    ("2s+1s", "level 0 0:02 1", 2.0, 0, 1.0, None, 40),
    ("2s+1s", "level 0 0:02 1", 2.0, 0, 1.0, None, 40),
    ("40/5s", "level 40 0:05 0", 5.0, 40, 0.0, None, 100),  # past the 40th move
    ("st 1", "st 1", None, 0, 0.0, 1.25, 16),
]
START_UP_SECONDS = 20  # for the hand-shake, even under a sanitizer on a loaded machine


class Engine:
    def __init__(self, path, name):
        self.name = name
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, bufsize=0)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        # Each line is stamped the moment it arrives.
        for raw in self.process.stdout:
            self.lines.put((time.monotonic(), raw.decode("latin-1").rstrip("\r\n")))
        self.lines.put((time.monotonic(), None))

    def send(self, *lines):
        try:
            self.process.stdin.write("".join(line + "\n" for line in lines).encode())
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            pass  # the next read sees the end

    def wait_for(self, wanted, deadline):
        """The first line starting with one of `wanted`, with its time of
        arrival; None at end of output or past `deadline`. Lines that show
        a refused command raise."""
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            try:
                stamp, line = self.lines.get(timeout=left)
            except queue.Empty:
                return None
            if line is None:
                return None
            if line.startswith(("no such move or command", "Illegal move", "Error")):
                raise RuntimeError(f"{self.name} refused a line: {line}")
            if line.startswith(wanted):
                return stamp, line

    def close(self):
        self.send("quit")
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def play(path, number, control):
    name, control_line, base, per_control, increment, st_limit, plies = control
    label = f"game {number} ({name})"
    engines = [Engine(path, f"{label} white"), Engine(path, f"{label} black")]
    failures = []
    try:
        for engine in engines:
            engine.send("xboard", "protover 2")
            if not engine.wait_for(("feature done=1",), time.monotonic() + START_UP_SECONDS):
                return [f"{engine.name}: no hand-shake"]
            engine.send("new", control_line, "post", "easy")
        engines[0].send("force")  # it plays white from its "go"
        clocks = [base, base]
        moves_made = [0, 0]
        longest = 0.0
        lowest = base if base is not None else 0.0
        last_move = None
        begun = time.monotonic()
        for ply in range(plies):
            side = ply % 2
            engine = engines[side]
            if base is not None:
                engine.send(f"time {max(int(clocks[side] * 100), 0)}",
                            f"otim {max(int(clocks[1 - side] * 100), 0)}")
            started = time.monotonic()
            engine.send(last_move if last_move else "go")
            allowed = clocks[side] if base is not None else st_limit
            found = engine.wait_for(("move ", "resign", "game over"), started + allowed + 10)
            if found is None:
                failures.append(f"{engine.name}: no move at ply {ply + 1}")
                break
            stamp, line = found
            if not line.startswith("move "):
                break  # the game is over
            used = stamp - started
            longest = max(longest, used)
            if base is not None:
                clocks[side] -= used
                if clocks[side] < 0:
                    failures.append(f"{engine.name}: flag fell at ply {ply + 1}, "
                                    f"the move took {used:.3f} s, clock {clocks[side]:.3f} s")
                    break
                lowest = min(lowest, clocks[side])
                moves_made[side] += 1
                clocks[side] += increment
                if per_control and moves_made[side] % per_control == 0:
                    clocks[side] += base
            elif used > st_limit:
                failures.append(f"{engine.name}: ply {ply + 1} took {used:.3f} s under {control_line}")
            last_move = line.split()[1]
        else:
            ply = plies
        summary = f"{label}: {ply} plies in {time.monotonic() - begun:.1f} s, longest move {longest:.3f} s"
        if base is not None:
            summary += f", lowest clock {lowest:.3f} s"
        print(summary, flush=True)
    except RuntimeError as error:
        failures.append(str(error))
    finally:
        for engine in engines:
            engine.close()
            if engine.process.returncode not in (0, None):
                failures.append(f"{engine.name}: exit status {engine.process.returncode}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tovelin")
    parser.add_argument("--plies-scale", type=float, default=1.0,
                        help="play this fraction (or multiple) of each game's plies")
    args = parser.parse_args()
    controls = [c[:6] + (max(2, round(c[6] * args.plies_scale)),) for c in CONTROLS]
    results = [None] * len(controls)

    def run(i):
        try:
            results[i] = play(args.tovelin, i + 1, controls[i])
        except Exception as error:  # one game's fault is reported, not lost in its thread
            results[i] = [f"game {i + 1}: {error!r}"]

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(controls))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    failures = [failure for result in results for failure in result]
    for failure in failures:
        print("FAIL:", failure, flush=True)
    print(f"clock referee: {len(controls)} games, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
