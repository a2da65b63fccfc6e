#!/usr/bin/env python3
"""early_interrupt.py TOVELIN: a GUI may interrupt the engine as soon as it
has started it. The engine's output goes to a pipe that is already full, so
its first write (the banner) blocks; the interrupt comes while it waits
there. It must survive it, print its banner once the pipe is read, and
answer as usual."""

import fcntl
import os
import signal
import subprocess
import sys
import time


def main():
    read_end, write_end = os.pipe()
    flags = fcntl.fcntl(write_end, fcntl.F_GETFL)
    fcntl.fcntl(write_end, fcntl.F_SETFL, flags | os.O_NONBLOCK)
    filler = 0
    try:
        while True:
            filler += os.write(write_end, b"." * 4096)
    except BlockingIOError:
        pass
    fcntl.fcntl(write_end, fcntl.F_SETFL, flags)

    engine = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=write_end,
                              stderr=subprocess.STDOUT,
                              preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    os.close(write_end)
    time.sleep(0.5)  # at its first write by now, or about to be
    engine.send_signal(signal.SIGINT)
    time.sleep(0.2)
    alive = engine.poll() is None

    try:
        engine.stdin.write(b"xboard\nping 1\nquit\n")
        engine.stdin.close()
    except BrokenPipeError:
        pass  # it has died: told below
    output = b""
    while chunk := os.read(read_end, 65536):
        output += chunk
    status = engine.wait(timeout=20)
    text = output[filler:].decode("latin-1")
    if not alive or status != 0 or "Tovelin 1.4.3" not in text or "pong 1" not in text:
        print(f"the engine interrupted at its first write: alive {alive}, status {status}; it printed:")
        print(text)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
