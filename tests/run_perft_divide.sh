#!/usr/bin/env bash
# run_perft_divide.sh TOVELIN-PERFT perft_divide.txt: every block's per-move
# counts must equal what the tool prints for that position, move by move.
set -u
perft=$1 data=$2 failures=0
check_block() {
  local variant=$1 depth=$2 fen=$3 expected=$4 flag=()
  [[ $variant == knightmate ]] && flag=(--knightmate)
  # The tool writes promotions as e7e8=Q; the data as e7e8q.
  actual=$("$perft" "${flag[@]}" "$depth" "$fen" 2>/dev/null |
    sed -E 's/=([QRBN]):/\L\1:/; s/^([0-9]+)$/total \1/' | sort)
  if ! diff <(printf '%s\n' "$expected" | sort) <(printf '%s\n' "$actual") >/dev/null; then
    echo "FAIL $variant depth $depth $fen"
    diff <(printf '%s\n' "$expected" | sort) <(printf '%s\n' "$actual")
    failures=$((failures + 1))
  fi
}
header= block=
while IFS= read -r line; do
  [[ $line == \#* || -z $line ]] && continue
  if [[ $line == position\ * ]]; then
    [[ -n $header ]] && check_block $header "$block_fen" "$block"
    read -r _ variant depth block_fen <<<"$line"
    header="$variant $depth"
    block=
    continue
  fi
  block+="${block:+$'\n'}$line"
done <"$data"
[[ -n $header ]] && check_block $header "$block_fen" "$block"
((failures == 0))
