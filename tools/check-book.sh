#!/usr/bin/env bash
# Reads every line of an opening book with the engine itself and reports the
# lines it cannot read to their end.
#
# usage: tools/check-book.sh path/to/tovelin [book.txt]
#
# A line is bad when the engine refuses one of its moves, when it is longer
# than the 127 characters the engine reads, when it holds fewer than 16 or
# more than 32 plies, when it is not plain moves separated by single spaces,
# or when it repeats an earlier line. Empty lines are allowed and skipped.
# Exits 1 when any line is bad, 0 otherwise.
set -u

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 path/to/tovelin [book.txt]" >&2
    exit 2
fi
engine=$1
book=${2:-book.txt}
if [ ! -x "$engine" ]; then
    echo "$0: $engine is not an executable" >&2
    exit 2
fi
if [ ! -r "$book" ]; then
    echo "$0: cannot read $book" >&2
    exit 2
fi

bad=0
lines=0
number=0
declare -A seen=()

report() {
    echo "$book:$number: $1: $2"
    bad=$((bad + 1))
}

if [ -s "$book" ] && [ "$(tail -c 1 "$book" | od -An -c | tr -d ' ')" != '\n' ]; then
    echo "$book: the last line does not end with a newline"
    bad=$((bad + 1))
fi

while IFS= read -r text || [ -n "$text" ]; do
    number=$((number + 1))
    [ -z "$text" ] && continue
    lines=$((lines + 1))

    if LC_ALL=C grep -q '[^ -~]' <<<"$text"; then
        report "not plain ASCII text" "$text"
        continue
    fi
    if [[ $text == *"  "* || $text == " "* || $text == *" " ]]; then
        report "moves not separated by single spaces" "$text"
        continue
    fi
    if [ ${#text} -gt 127 ]; then
        report "${#text} characters, more than 127" "$text"
        continue
    fi
    read -r -a moves <<<"$text"
    if [ ${#moves[@]} -lt 16 ] || [ ${#moves[@]} -gt 32 ]; then
        report "${#moves[@]} plies, not 16 to 32" "$text"
        continue
    fi
    if [ -n "${seen[$text]:-}" ]; then
        report "the same as line ${seen[$text]}" "$text"
        continue
    fi
    seen[$text]=$number

    # The engine prompts before it reads each line it is given, so the
    # output after the prompts for "new" and "force" (which keeps the
    # computer from answering) and then after one prompt per move tells
    # which move it refused.
    ply=$({ echo new; echo force; printf '%s\n' "${moves[@]}"; echo quit; } \
        | "$engine" 2>&1 \
        | awk 'BEGIN { RS = "tovelin> " }
               /no such move or command: / { print NR - 3; exit }')
    if [ -n "$ply" ]; then
        if [ "$ply" -ge 1 ] && [ "$ply" -le ${#moves[@]} ]; then
            report "move $ply (${moves[$((ply - 1))]}) refused" "$text"
        else
            report "refused by the engine" "$text"
        fi
    fi
done <"$book"

if [ $bad -gt 0 ]; then
    echo "$book: $lines lines, $bad bad"
    exit 1
fi
echo "$book: $lines lines, all read to their end"
exit 0
