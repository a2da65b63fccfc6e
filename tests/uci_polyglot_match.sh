#!/usr/bin/env bash
# uci_polyglot_match.sh TOVELIN: two short games of Tovelin in UCI mode, through
# Debian's polyglot (the UCI-to-xboard adapter), under a headless xboard against
# Fairy-Max, one with each colour. Fails when a game of Tovelin's ends by an
# illegal move, a loss on time or a crash, or the match does not end. Skipped,
# with a message and status 0, where the packages are missing.
set -u
tovelin=$(realpath "$1")

find_prog() { # program package: on PATH, or where its package put it
  local p
  p=$(command -v "$1" 2>/dev/null) && { printf '%s' "$p"; return; }
  for p in $(dpkg -L "$2" 2>/dev/null | grep "/$1\$"); do
    [[ -f $p && -x $p ]] && { printf '%s' "$p"; return; }
  done
}
xboard=$(find_prog xboard xboard) xvfb=$(find_prog Xvfb xvfb)
polyglot=$(find_prog polyglot polyglot) fairymax=$(find_prog fairymax fairymax)
missing=()
[[ -n $xboard ]] || missing+=(xboard)
[[ -n $xvfb ]] || missing+=(xvfb)
[[ -n $polyglot ]] || missing+=(polyglot)
[[ -n $fairymax ]] || missing+=(fairymax)
if ((${#missing[@]})); then
  echo "uci polyglot match: skipped (missing: ${missing[*]}; apt-get install ${missing[*]})"
  exit 0
fi

out=$(mktemp -d -t uci-polyglot.XXXXXX)
mkdir -p "$out/tovelin-dir" "$out/fairymax-dir"
xvfb_pid= xboard_pid=
descendants() { # pid: every process below it, deepest first
  local c
  for c in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    descendants "$c"
    echo "$c"
  done
}
finish() {
  local p
  if [[ -n $xboard_pid ]] && kill -0 "$xboard_pid" 2>/dev/null; then
    for p in $(descendants "$xboard_pid"); do kill -TERM "$p" 2>/dev/null; done
    kill -TERM "$xboard_pid" 2>/dev/null
    wait "$xboard_pid" 2>/dev/null
  fi
  [[ -n $xvfb_pid ]] && { kill -TERM "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  rm -rf "$out"
}
trap finish EXIT

"$xvfb" -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $out/display ]] && break; sleep 0.1; done
[[ -s $out/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
display=:$(tr -dc 0-9 <"$out/display")

# 40 moves in 10 s, games called drawn at move 40: about a minute for both.
(cd "$out" && DISPLAY=$display exec "$xboard" \
  -fcp "$polyglot -noini -ec $tovelin" -fd "$out/tovelin-dir" -fn tovelin \
  -scp "$fairymax" -sd "$out/fairymax-dir" -sn fairymax -secondComputerString "" \
  -matchGames 2 -mps 40 -tc 0:10 -adjudicateDrawMoves 40 \
  -xponder -popupExitMessage false -popupMoveErrors false -autoCallFlag true \
  -testLegality true -checkMates true -saveGameFile "$out/games.pgn" \
  -debugMode true -nameOfDebugFile "$out/debug.log" -saveSettingsOnExit false \
  -matchPause 500 -soundMove "" -soundProgram true) >"$out/xboard.log" 2>&1 &
xboard_pid=$!
SECONDS=0
while kill -0 "$xboard_pid" 2>/dev/null; do
  sleep 0.5
  if ((SECONDS > 300)); then
    echo "uci polyglot match: did not end within 300 s" >&2
    exit 1
  fi
done
wait "$xboard_pid"
xboard_pid=

# Each game's White, Black and the comment before its result.
games=$(awk '
  /^\[White / { white = $2; gsub(/[]"]/, "", white) }
  /^\[Black / { black = $2; gsub(/[]"]/, "", black) }
  /^\[Result / { n++ }
  { text = text " " $0 }
  /(1-0|0-1|1\/2-1\/2|\*)$/ && !/^\[/ {
    match(text, /\{[^}]*\} *(1-0|0-1|1\/2-1\/2|\*)$/)
    print white, black, substr(text, RSTART, RLENGTH); text = ""
  }' "$out/games.pgn" 2>/dev/null)
echo "$games"
played=$(cat "$out/games.pgn" 2>/dev/null | grep -c '^\[Result ')
if ((played != 2)); then
  echo "uci polyglot match: $played of 2 games played" >&2
  sed -n '1,40p' "$out/xboard.log" >&2
  exit 1
fi
bad=0
while read -r white black reason; do
  # The side that lost on time, moved illegally or vanished.
  case $reason in
    *"White's flag fell"* | *"Black wins on time"*) loser=$white ;;
    *"Black's flag fell"* | *"White wins on time"*) loser=$black ;;
    *[Ii]llegal* | *invalid* | *[Ff]orfeit* | *disconnect* | *exited*)
      [[ $reason == *"0-1" ]] && loser=$white || loser=$black ;;
    *) loser= ;;
  esac
  if [[ $loser == tovelin ]]; then
    echo "uci polyglot match: tovelin lost by $reason" >&2
    bad=1
  fi
done <<<"$games"
if grep -qE 'first chess program.*exited unexpectedly|Error (writing to|reading from) first' "$out/debug.log"; then
  echo "uci polyglot match: tovelin under polyglot ended during the match" >&2
  bad=1
fi
((bad == 0)) && echo "uci polyglot match: 2 games, no illegal move, no loss on time, no crash"
exit "$bad"
