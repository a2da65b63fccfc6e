#!/usr/bin/env bash
# run_transcript.sh TOVELIN NAME.in VERSION: feeds NAME.in to TOVELIN and
# compares what it prints with NAME.out, where @TOVELIN_VERSION@ stands for
# VERSION. Leading lines "#args: ..." (command-line arguments)
# and "#cwd: DIR" (working directory, relative to NAME.in; default its own
# folder) are not sent. The time column of thinking lines varies from run to
# run and is replaced by T on both sides; after "#mask: scores" the score and
# node columns are replaced too, for games whose "new" seeds the evaluation's
# noise from the clock. The date of a PGN's Date tag is replaced by D.
set -u
tovelin=$(realpath "$1") input=$(realpath "$2") version=$3
expected=${input%.in}.out
args=()
dir=$(dirname "$input")
skip=0
mask_scores=0
while IFS= read -r line; do
  case $line in
    '#args:'*) read -r -a args <<<"${line#\#args:}" ;;
    '#cwd:'*) dir=$(dirname "$input")/$(sed 's/^ *//' <<<"${line#\#cwd:}") ;;
    '#mask: scores') mask_scores=1 ;;
    *) break ;;
  esac
  skip=$((skip + 1))
done <"$input"
mask() {
  if ((mask_scores)); then
    sed -E 's/(^|> )([0-9]+ )-?[0-9]+ [0-9]+ [0-9]+ /\1\2S T N /'
  else
    sed -E 's/(^|> )([0-9]+ -?[0-9]+ )[0-9]+( [0-9]+ )/\1\2T\3/'
  fi | sed -E 's/^\[Date "[0-9]{4}\.[0-9]{2}\.[0-9]{2}"\]$/[Date "D"]/'
}
actual=$(cd "$dir" && tail -n +$((skip + 1)) "$input" | timeout 120 "$tovelin" "${args[@]}" | mask; echo "status ${PIPESTATUS[1]}")
if ! diff -u <(sed "s/@TOVELIN_VERSION@/$version/g" "$expected" | mask; echo "status 0") <(printf '%s\n' "$actual"); then
  echo "transcript $(basename "$input") differs" >&2
  exit 1
fi
