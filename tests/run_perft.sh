#!/usr/bin/env bash
# run_perft.sh TOVELIN-PERFT perft.txt: every line "variant depth count fen"
# must give that total.
set -u
perft=$1 data=$2 failures=0
while read -r variant depth count fen; do
  [[ -z $variant || $variant == \#* ]] && continue
  flag=()
  [[ $variant == knightmate ]] && flag=(--knightmate)
  total=$("$perft" "${flag[@]}" "$depth" "$fen" 2>/dev/null | tail -n1)
  if [[ $total != "$count" ]]; then
    echo "FAIL $variant depth $depth $fen: got $total, want $count"
    failures=$((failures + 1))
  fi
done <"$data"
((failures == 0))
