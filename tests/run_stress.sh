#!/usr/bin/env bash
# run_stress.sh TOVELIN: long games, deep searches and floods of commands.
# Each case checks what the engine must print; all of them must end with
# status 0 (under the sanitizers, a report ends the process with an error).
set -u
tovelin=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME: feeds the script on standard input to the engine; the output
# is left in $work/NAME.out.
run() {
  local name=$1
  timeout 600 "$tovelin" >"$work/$name.out" 2>&1
  local status=$?
  if ((status != 0)); then
    echo "$name: exit status $status" >&2
    tail -5 "$work/$name.out" >&2
    failures=$((failures + 1))
    return 1
  fi
}
expect() {  # expect NAME DESCRIPTION COMMAND...: the command must succeed
  local name=$1 what=$2
  shift 2
  if ! "$@"; then
    echo "$name: $what" >&2
    failures=$((failures + 1))
  fi
}
count() { grep -c -- "$2" "$work/$1.out"; }

# Bare kings cannot end a game: "both" plays to the ply limit.
printf 'fen 4k3/8/8/8/8/8/8/4K3 w - -\nsd 1\nboth\nls\n' | run bare_kings &&
  expect bare_kings "1000 moves, then the draw" \
    test "$(count bare_kings '^move ')" -eq 1000 -a "$(count bare_kings 'game over: 1/2-1/2$')" -eq 1
printf 'variant knightmate\nfen 4k3/8/8/8/8/8/8/4K3 w - -\nsd 1\nboth\n' | run knightmate_kings &&
  expect knightmate_kings "1000 moves, then the draw" \
    test "$(count knightmate_kings '^move ')" -eq 1000 -a "$(count knightmate_kings 'game over: 1/2-1/2$')" -eq 1

# Deep searches bounded by the clock: long check sequences, long capture
# chains, and a search started at ply 999.
for fen in '6k1/5p1p/6p1/8/8/1q6/5PPP/Q5K1 w - -' \
  'r1b1k2r/ppppqppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP1QPPP/R1B1K2R w KQkq -' \
  '1q2r1k1/3b1ppp/r1nbpn2/1p1p4/1P1P4/R1NBPN2/3B1PPP/1Q2R1K1 w - -' \
  '7k/8/8/8/8/8/8/K2Q4 w - -'; do
  printf 'fen %s\nst 1\ntest 64\nsd\n' "$fen" | run deep &&
    expect deep "the prompt after the search: $fen" grep -q 'tovelin> maximum search depth is 32 plies$' "$work/deep.out"
done
{
  for i in $(seq 249); do printf 'Nf3\nNf6\nNg1\nNg8\n'; done
  printf 'Nf3\nNf6\nNg1\nst 1\ntest 64\ngo\ngo\na2a3\nundo\nls\n'
} | run ply_999 &&
  expect ply_999 "one move at ply 999, then the draw at 1000" \
    test "$(count ply_999 '^move ')" -eq 1 -a "$(count ply_999 'game over: 1/2-1/2$')" -eq 1 -a \
    "$(count ply_999 '> error: game too long$')" -eq 1

# Floods: ten thousand takebacks and new games.
{ printf 'e4\n'; for i in $(seq 10000); do printf 'undo\n'; done; printf 'ls\n'; } | run undo &&
  expect undo "one takeback, then refusals" \
    test "$(count undo '> cannot undo move$')" -eq 9999 -a "$(count undo '^20 moves$')" -eq 1
{ for i in $(seq 10000); do printf 'new\n'; done; printf 'ls\n'; } | run new &&
  expect new "the start position after them" test "$(count new '^20 moves$')" -eq 1

if ((failures)); then
  echo "$failures stress case(s) failed" >&2
  exit 1
fi
