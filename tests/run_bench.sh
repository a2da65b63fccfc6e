#!/usr/bin/env bash
# run_bench.sh TOVELIN-BENCH signature.txt: the bench's total node count must
# equal the stored signature. A change that alters the search changes it; such
# a change updates the file and says so in its commit message.
set -u
bench=$1 signature_file=$2
output=$("$bench") || { echo "bench failed"; exit 1; }
total=$(printf '%s\n' "$output" | sed -n 's/^total nodes //p')
want=$(grep -v '^#' "$signature_file" | head -n1)
if [[ $total != "$want" ]]; then
  printf '%s\n' "$output"
  echo "bench signature $total, want $want"
  exit 1
fi
