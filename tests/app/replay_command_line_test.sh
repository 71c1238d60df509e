#!/usr/bin/env bash
# --replay through the game's binary: a run the scenario runner recorded reproduces its end hash
# headless, and files it cannot play are refused with one line and status 1. With a second
# argument (a display is up), the same run plays in the window at 0.25x and at 4x to the same hash.
# Usage: replay_command_line_test.sh WRECKPARK [window]
set -uo pipefail
game=$1
window=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A short drive of level 5, left through Restart after a second and a half.
cat >"$work/record.scenario" <<'SCRIPT'
set LevelManegs.Levelindex 4
store set Vehicle int 1
scene Gameplay
autoplay 1.5
call GameManager.OnRestart
frame 3
SCRIPT
"$game" --headless --data-dir "$work/data" --script "$work/record.scenario" >/dev/null 2>"$work/record.err" ||
  fail "recording: $(cat "$work/record.err")"
run=$(ls "$work"/data/replays/run-*.wpreplay 2>/dev/null | head -n1)
[ -n "$run" ] || { echo "FAIL: no run in $work/data/replays"; exit 1; }
[ ! -e "$work/data/replays/best-level4-vehicle1.wpreplay" ] || fail "a run that was left became a best win"

"$game" --headless --replay "$run" >"$work/headless" 2>"$work/headless.err" || fail "headless replay: $(cat "$work/headless.err")"
grep -qx "reproduced = true" "$work/headless" || fail "headless replay: $(cat "$work/headless")"
grep -qx "outcome = left" "$work/headless" || fail "headless replay: $(cat "$work/headless")"
hash=$(grep '^hash = ' "$work/headless")
[ -n "$hash" ] || fail "no hash printed"

# refused NAME PATTERN: the file $work/NAME is refused with status 1 and one line matching PATTERN.
refused() {
  local file="$work/$1" pattern=$2
  "$game" --headless --replay "$file" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq 1 ] || fail "$1: exited $status, expected 1"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$1: $(wc -l <"$work/err") lines on standard error: $(cat "$work/err")"
  grep -qE -- "$pattern" "$work/err" || fail "$1: standard error lacks /$pattern/: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$1: printed $(cat "$work/out")"
}
head -c 100 "$run" >"$work/truncated"
refused truncated "^wreckpark: .*truncated: .* of its [0-9]+ bytes of data$"
head -c 3000 /dev/urandom >"$work/random"
refused random "^wreckpark: .*random: not a wreckpark replay$"
# The format version (bytes 8-11) raised to 2.
{ head -c 8 "$run"; printf '\002\000\000\000'; tail -c +13 "$run"; } >"$work/version2"
refused version2 "replay format version 2; this game reads version 1$"
# Another simulation: its hash (bytes 12-19) changed and the header's checksum made right again.
python3 - "$run" "$work/othersim" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
data[12] ^= 0xff
header = 8 + 4 + 8 + 4 * 5 + 4 * 3 + 8 + 8 + 4 * 2
h = 1469598103934665603
for b in data[:header]:
    h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
data[header:header + 8] = struct.pack("<Q", h)
open(sys.argv[2], "wb").write(data)
PY
refused othersim "recorded on another simulation version \([0-9a-f]{16}; this game is [0-9a-f]{16}\), so it cannot be played here$"
refused missing "missing: cannot be read$"

"$game" --replay "$run" --script "$work/record.scenario" >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "--replay with --script did not exit 2"

if [ -n "$window" ]; then
  for speed in 0.25 4; do
    # Enough drawn frames of 1/60 s for the whole run at this speed.
    frames=$(awk -v s="$speed" 'BEGIN { print int(100 / s) + 10 }')
    "$game" --replay "$run" --replay-speed "$speed" --frames "$frames" --screenshot "$work/$speed.png" \
      >"$work/window" 2>"$work/window.err" || fail "window replay at ${speed}x: $(cat "$work/window.err")"
    grep -qx "reproduced = true" "$work/window" || fail "window replay at ${speed}x: $(cat "$work/window")"
    grep -qx "$hash" "$work/window" || fail "window replay at ${speed}x ended elsewhere: $(grep '^hash' "$work/window"), headless $hash"
    [ -s "$work/$speed.png" ] || fail "no screenshot at ${speed}x"
  done
fi

[ "$failures" -eq 0 ] && echo "replay command line: all checks passed"
exit "$failures"
