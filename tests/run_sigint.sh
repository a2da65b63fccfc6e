#!/usr/bin/env bash
# run_sigint.sh TOVELIN: a GUI interrupts the engine at every opponent move,
# while it waits for a line and while it searches. Neither the read nor the
# search may notice: no error line, the same answers afterwards.
set -u
tovelin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/in"
"$tovelin" <"$work/in" >"$work/out" 2>&1 &
engine=$!
exec 3>"$work/in"
printf 'xboard\nping 1\n' >&3
sleep 0.3
kill -INT "$engine"
sleep 0.2
printf 'sd 5\nping 2\ngo\n' >&3
sleep 0.05
kill -INT "$engine"
printf 'ping 3\nquit\n' >&3
exec 3>&-
wait "$engine"
status=$?
expected_pongs=$'pong 1\npong 2\npong 3'
if [[ $status -ne 0 || $(grep '^pong' "$work/out") != "$expected_pongs" ]] ||
  grep -q '^error' "$work/out" || ! grep -q '^move ' "$work/out"; then
  echo "engine status $status; it printed:" >&2
  cat "$work/out" >&2
  exit 1
fi
