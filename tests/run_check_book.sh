#!/usr/bin/env bash
# run_check_book.sh TOVELIN SOURCE_DIR: tools/check-book.sh reads every line
# of the shipped book to its end, and names the refused move of a bad line.
set -u
tovelin=$1 source_dir=$2
check=$source_dir/tools/check-book.sh
failures=0
if ! out=$(bash "$check" "$tovelin" "$source_dir/book.txt"); then
  printf '%s\n' "$out"
  echo "FAIL: the shipped book is reported bad"
  failures=$((failures + 1))
fi
bad_book=$source_dir/tests/data/bad_book.txt
out=$(bash "$check" "$tovelin" "$bad_book")
status=$?
want="$bad_book:2: move 16 (Nb1) refused: e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 Nb1
$bad_book: 2 lines, 1 bad"
if ((status != 1)) || [[ $out != "$want" ]]; then
  printf '%s\n' "$out"
  echo "FAIL: bad_book.txt gave status $status"
  failures=$((failures + 1))
fi
((failures == 0))
