#!/usr/bin/env python3
"""uci_listen.py TOVELIN [ROUNDS]: a search in UCI mode hears its input.

During "go infinite" the engine answers "isready" at once and ends with its
best move at "stop"; lines other than those wait and run after the search,
in order; "quit" ends the run in the middle of a search. Prints the delays
of readyok and bestmove (the latency figures); fails only when an answer
does not come within a few seconds, never on a delay that a loaded machine
can cause.
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from uci_referee import Engine  # noqa: E402

patience = 10.0  # seconds an answer may take before the test fails


def expect(engine, start, what):
    """Reads until a line starting with `what`; returns (line, seconds since start)."""
    deadline = time.monotonic() + patience
    while True:
        line = engine.read_line(deadline - time.monotonic())
        if line is None:
            sys.exit(f"no '{what}' within {patience} s")
        if line.startswith(what):
            return line, time.monotonic() - start


def main():
    path = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    engine = Engine([path], "tovelin", None)
    engine.send("uci")
    expect(engine, time.monotonic(), "uciok")
    ready, stop = [], []
    for _ in range(rounds):
        engine.send("position startpos moves e2e4")
        engine.send("go infinite")
        expect(engine, time.monotonic(), "info depth 3")
        start = time.monotonic()
        engine.send("isready")
        ready.append(expect(engine, start, "readyok")[1])
        start = time.monotonic()
        engine.send("stop")
        line, seconds = expect(engine, start, "bestmove")
        stop.append(seconds)
        if not line.split()[1][1] in "78":  # black's move
            sys.exit(f"'{line}' is no move of black's after e2e4")

    # Lines of the next game wait for the search and run in their order.
    engine.send("go infinite")
    expect(engine, time.monotonic(), "info depth 2")
    engine.send("position startpos moves e2e4 e7e5")
    engine.send("go depth 2")
    engine.send("stop")
    first = expect(engine, time.monotonic(), "bestmove")[0]
    second = expect(engine, time.monotonic(), "bestmove")[0]
    if second.split()[1][1] not in "12":
        sys.exit(f"after '{first}' the kept 'go depth 2' answered '{second}', no move of white's")

    # An infinite search that has reached its depth, or has a single move,
    # gives its move only at "stop".
    for position in ("startpos", "fen 7k/8/8/8/8/8/1r6/K7 w - - 0 1"):
        engine.send(f"position {position}")
        engine.send("go infinite depth 2")
        engine.send("isready")
        expect(engine, time.monotonic(), "readyok")
        early = engine.read_line(0.3)
        while early is not None and not early.startswith("bestmove"):
            early = engine.read_line(0.3)
        if early is not None:
            sys.exit(f"'go infinite depth 2' from {position} gave '{early}' before stop")
        engine.send("stop")
        expect(engine, time.monotonic(), "bestmove")

    # "quit" ends the run during a search.
    engine.send("position startpos")
    engine.send("go infinite")
    expect(engine, time.monotonic(), "info depth 2")
    start = time.monotonic()
    engine.send("quit")
    try:
        status = engine.process.wait(patience)
    except subprocess.TimeoutExpired:
        engine.process.kill()
        sys.exit("quit did not end the run during a search")
    quit_seconds = time.monotonic() - start
    if status != 0:
        sys.exit(f"quit during a search ended the run with status {status}")

    def figures(name, values):
        ms = [v * 1000 for v in values]
        return f"{name}: median {statistics.median(ms):.1f} ms, max {max(ms):.1f} ms over {len(ms)}"

    print(figures("isready -> readyok", ready))
    print(figures("stop -> bestmove", stop))
    print(f"quit -> exit: {quit_seconds * 1000:.1f} ms")


if __name__ == "__main__":
    main()
