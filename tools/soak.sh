#!/usr/bin/env bash
# soak.sh: plays games of the engine against itself in each variant and
# checks every move it plays with an independent engine (Fairy-Stockfish).
#
#   tools/soak.sh [--games N] [--jobs J] [--seed S] [--variant normal|knightmate|both]
#                 [--engine PATH] [--fairy PATH] [--keep DIR]
#
# Each game is one engine process fed (in half of the games "xboard" first)
# "sd D" (D from 1 to 3), the variant, "force", an opening of 2 to 8 random
# legal plies (entered as moves, or set up by "setboard"/"fen" with the
# stepper written N or M), "both" and "quit". Every "move ..." line is
# checked against the legal moves Fairy-Stockfish lists in that position,
# and the end of the game against the final position: a mate is a mate, a
# draw is a stalemate or the 1000-ply limit. The engine must exit with
# status 0 within the time limit, and every game must end with "game over: "
# or "resign" (under "both" the other side's score resets the count, so it
# hardly ever comes); a resignation makes no move and ends the game in a
# position that still has legal moves.
#
# One move of every game is replayed in a fresh process, letting the engine
# move there ("go"): it must be the same, since the search memory is cleared
# before every move.
#
# Games with a finding are kept in the --keep folder (default:
# soak-failures) with their command script: "tovelin < DIR/NAME.in".
# Exit status: 0 clean, 1 a finding, 2 bad arguments or no Fairy-Stockfish.
set -u
here=$(cd "$(dirname "$0")" && pwd)
games=200 jobs=8 seed=1 variant=both keep=soak-failures
engine=$here/../build/tovelin
fairy=$(command -v fairy-stockfish || echo /usr/games/fairy-stockfish)
usage() {
  echo "usage: tools/soak.sh [--games N] [--jobs J] [--seed S] [--variant normal|knightmate|both] [--engine PATH] [--fairy PATH] [--keep DIR]" >&2
  exit 2
}
while (($#)); do
  case $1 in
  --games | --jobs | --seed | --variant | --engine | --fairy | --keep)
    (($# >= 2)) || usage
    declare "${1#--}=$2"
    shift 2
    ;;
  -h | --help) usage ;;
  *) usage ;;
  esac
done
[[ $games =~ ^[0-9]+$ && $jobs =~ ^[1-9][0-9]*$ && $seed =~ ^[0-9]+$ ]] || usage
[[ $variant == normal || $variant == knightmate || $variant == both ]] || usage
[[ -x $engine ]] || { echo "soak.sh: no engine at $engine" >&2; exit 2; }
[[ -x $fairy ]] || { echo "soak.sh: no Fairy-Stockfish at $fairy (apt-get install fairy-stockfish)" >&2; exit 2; }

exec python3 "$here/soak.py" "$engine" "$fairy" "$games" "$jobs" "$seed" "$variant" "$keep"
