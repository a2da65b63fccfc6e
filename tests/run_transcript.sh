#!/usr/bin/env bash
# run_transcript.sh TOVELIN NAME.in: feeds NAME.in to TOVELIN and compares what
# it prints with NAME.out. A first line "#args: ..." in NAME.in gives the
# command-line arguments and is not sent. The time column of thinking lines
# varies from run to run and is replaced by T on both sides.
set -u
tovelin=$1 input=$2
expected=${input%.in}.out
args=()
body=$input
if head -n1 "$input" | grep -q '^#args:'; then
  read -r -a args <<<"$(head -n1 "$input" | sed 's/^#args://')"
  body=$(mktemp)
  trap 'rm -f "$body"' EXIT
  tail -n +2 "$input" >"$body"
fi
mask() { sed -E 's/(^|> )([0-9]+ -?[0-9]+ )[0-9]+( [0-9]+ )/\1\2T\3/'; }
actual=$(cd "$(dirname "$input")" && timeout 120 "$tovelin" "${args[@]}" <"$body" | mask; echo "status ${PIPESTATUS[0]}")
if ! diff -u <(mask <"$expected"; echo "status 0") <(printf '%s\n' "$actual"); then
  echo "transcript $(basename "$input") differs" >&2
  exit 1
fi
