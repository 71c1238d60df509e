#!/usr/bin/env bash
# wreckpark --screenshot: a level a second into play, written as a 1280x720 PNG; a file that
# cannot be written fails the run. Usage: screenshot_option_test.sh WRECKPARK PICTURE_CHECK
set -euo pipefail
game=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'call GameManager.OnMissionStart\nwait 1\n' > "$work/drive.scenario"
"$game" --data-dir "$work/data" --quality 1 --scene Gameplay --script "$work/drive.scenario" \
        --screenshot "$work/level.png" --frames 3 2>"$work/err"
# PNG signature, then the IHDR chunk's width and height.
[ "$(head -c 8 "$work/level.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "not a PNG"; exit 1; }
[ "$(dd if="$work/level.png" bs=1 skip=16 count=8 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "00000500000002d0" ] ||
  { echo "not 1280x720"; exit 1; }
"$check" "$work/level.png" || { echo "the level's world is not in the picture"; exit 1; }
# A new desktop player starts at graphics level 1; a stored choice is kept.
printf 'print store Graphics\n' | "$game" --headless --data-dir "$work/data" --script - 2>/dev/null |
  grep -qx 'store Graphics = 1' || { echo "a new desktop player does not start at graphics level 1"; exit 1; }
printf 'store set Graphics int 0\n' | "$game" --headless --data-dir "$work/data" --script - 2>/dev/null
"$game" --data-dir "$work/data" --frames 1 2>/dev/null
printf 'print store Graphics\n' | "$game" --headless --data-dir "$work/data" --script - 2>/dev/null |
  grep -qx 'store Graphics = 0' || { echo "the stored graphics level 0 was overwritten"; exit 1; }
if "$game" --data-dir "$work/data" --scene Gameplay --screenshot "$work/missing/level.png" --frames 1 2>"$work/err"; then
  echo "an unwritable screenshot did not fail"; exit 1
fi
grep -q "cannot write the screenshot" "$work/err" || { cat "$work/err"; exit 1; }
echo "screenshot option: 4 passed, 0 failed"
