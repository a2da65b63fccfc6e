#!/usr/bin/env bash
# run_tool_arguments.sh TOVELIN-PERFT TOVELIN-BENCH: bad argument lists get
# exit status 2, one line on standard error and nothing on standard output;
# flags in any position give the counts of the variant they name.
set -u
perft=$1 bench=$2 failures=0
err=$(mktemp)
trap 'rm -f "$err"' EXIT
start='rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -'
start_words=$start  # left unquoted in a case: the FEN as several words

# Each line: the tool, then its arguments as shell words.
bad_cases=$(cat <<'CASES'
perft
perft --knightmate
perft 2
perft --knightmate 2
perft 2 ""
perft 2 " "
perft "$start"
perft --knight 2 "$start"
perft 2 "$start" --frobnicate
perft 2 $start_words --knightmate --frobnicate
perft -k 2 "$start"
perft $'--a\nb' 2 "$start"
perft -1 "$start"
perft -0 "$start"
perft abc "$start"
perft 2x "$start"
perft +2 "$start"
perft "" "$start"
perft 21 "$start"
perft 99999999999999999999 "$start"
perft 2 8/8/8/8 w - -
perft 2 "P3k3/8/8/8/8/8/8/4K3 w - -"
perft 1 4k3/8/8/8/8/8/8/3KK3 w - -
perft --knightmate 2 "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQQBNR w KQkq -"
bench x
bench 1
bench --knightmate
bench --help x
bench ""
CASES
)

# Each line: the total perft must print last, then its arguments.
good_cases=$(cat <<'CASES'
400 2 "$start"
400 2 $start_words
1 0 "$start"
18 --knightmate 1 "$start"
324 --knightmate 2 "$start"
324 2 --knightmate "$start"
324 2 "$start" --knightmate
324 2 rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w --knightmate KQkq -
324 --knightmate 2 --knightmate $start_words
CASES
)

while IFS= read -r line; do
  eval "set -- $line"
  tool=$1
  shift
  [[ $tool == perft ]] && program=$perft || program=$bench
  out=$("$program" "$@" 2>"$err")
  status=$?
  lines=$(wc -l <"$err")
  if ((status != 2 || lines != 1)) || [[ -n $out || $(<"$err") != tovelin-$tool:* ]]; then
    echo "FAIL $line: status $status, standard output '$out', standard error:"
    cat "$err"
    failures=$((failures + 1))
  fi
done <<<"$bad_cases"

while IFS= read -r line; do
  eval "set -- $line"
  want=$1
  shift
  out=$("$perft" "$@" 2>/dev/null)
  status=$?
  if ((status != 0)) || [[ $(tail -n1 <<<"$out") != "$want" ]]; then
    echo "FAIL $line: status $status, total '$(tail -n1 <<<"$out")', want $want"
    failures=$((failures + 1))
  fi
done <<<"$good_cases"

for program in "$perft" "$bench"; do
  out=$("$program" --help 2>/dev/null)
  if (($? != 0)) || [[ $out != usage:* ]]; then
    echo "FAIL $program --help: '$out'"
    failures=$((failures + 1))
  fi
done
((failures == 0))
