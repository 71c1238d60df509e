#!/usr/bin/env bash
# The levels-file commands end to end: --check-levels names every problem with its line and
# column, --prove-levels wins the docs' example with every vehicle and reports a level that
# cannot be won, --levels plays a file in place of the shipped levels and refuses a broken one.
# Usage: levels_file_test.sh WRECKPARK SOURCE_DIR
set -uo pipefail
game=$1
source=$2
example="$source/docs/level-example.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run STATUS COMMAND...: runs the game, output in $work/out and $work/err, checks the exit status.
run() {
  local status=$1
  shift
  "$game" "$@" >"$work/out" 2>"$work/err"
  local actual=$?
  [ "$actual" -eq "$status" ] || fail "$* exited $actual, expected $status: $(head -c 600 "$work/out" "$work/err")"
}
has() { grep -qxF -- "$1" "$work/out" || fail "output lacks '$1': $(head -c 800 "$work/out")"; }

# The shipped levels and the example pass the checker.
run 0 --check-levels "$source/content/data/levels.json"
has "$source/content/data/levels.json: 30 levels, no problems"
run 0 --check-levels "$example"
has "$example: 1 level, no problems"

# A file broken in four places: each named with its place, line and column; then the count.
sed -e 's/"at": \[0, -70\]/"at": [-90, -70]/' -e 's/"kind": "scout"/"kind": "tank"/' \
    -e 's/"hits": 2/"hits": 0/' -e 's/"at": \[-20, 20\]/"at": [-20, 400]/' "$example" >"$work/broken.json"
run 1 --check-levels "$work/broken.json"
has "$work/broken.json: levels[0].spawn.at: (-90, -70) is inside or next to a wall or obstacle of Harbour (line 5, column 23)"
has "$work/broken.json: levels[0].objectives[0].enemies[0].kind: no enemy kind \"tank\" in enemies.json (line 10, column 32)"
has "$work/broken.json: levels[0].objectives[0].enemies[0].hits: 0 is outside 1 to 7 (line 10, column 100)"
has "$work/broken.json: levels[0].objectives[1].bays[0].at: (-20, 400) is not on the ground of Harbour (line 14, column 27)"
has "$work/broken.json: 4 problems"
# Not JSON: the parser's line and column.
printf '{"levels": [\n  {"spawn": NaN}\n]}\n' >"$work/nan.json"
run 1 --check-levels "$work/nan.json"
grep -qE "^$work/nan.json: JSON error at line 2, column 1[0-9]: " "$work/out" || fail "NaN: $(cat "$work/out")"
run 1 --check-levels "$work/none.json"
has "$work/none.json: cannot be read"

# The example is won by every vehicle; the summary says so.
run 0 --prove-levels "$example"
for vehicle in "1 \\(Hatchback\\)" "2 \\(Pickup\\)" "3 \\(Roadster\\)" "4 \\(Bruiser\\)"; do
  grep -qE "^level 1 \\(Harbour 1\\), vehicle $vehicle: won in [0-9.]+ s of 300.0 s$" "$work/out" || fail "vehicle $vehicle: $(cat "$work/out")"
done
has "$example: 4 of 4 runs won; every level can be won by every vehicle"
# A bay walled in on every side by the level's own props cannot be parked in: four runs to the
# end of the countdown, left to the optimised build (under the address sanitizer they take most
# of a minute of processor time; the runs above already take the proof's paths there).
if ! grep -q __asan_init "$game"; then
python3 - "$example" "$work/walled.json" <<'PY'
import json, sys
levels = json.load(open(sys.argv[1]))
wall = {"size": [0.6, 3, 14], "color": [0.5, 0.5, 0.5]}
across = {"size": [10.6, 3, 0.6], "color": [0.5, 0.5, 0.5]}
levels["levels"][0]["objectives"][1]["props"] = [
    dict(wall, center=[-25, 20]), dict(wall, center=[-15, 20]), dict(across, center=[-20, 13]), dict(across, center=[-20, 27])]
json.dump(levels, open(sys.argv[2], "w"))
PY
run 1 --prove-levels "$work/walled.json" --jobs 4
[ "$(grep -c '^level 1 (Harbour 1), vehicle [1-4] (.*): not won (time up after 300.0 s)$' "$work/out")" -eq 4 ] ||
  fail "walled bay: $(cat "$work/out")"
has "$work/walled.json: 0 of 4 runs won; not won by every vehicle: level 1"
fi
# A broken file is not played.
run 1 --prove-levels "$work/broken.json"
has "$work/broken.json: not proved, the file has problems"
grep -q '^level ' "$work/out" && fail "a broken file was played: $(cat "$work/out")"

# --levels: the example's level 1 is a kill and then a bay (the shipped one is a kill alone).
script='store set Vehicle int 3\nset LevelManegs.Levelindex 0\nscene Gameplay\nautoplay\nprint active GameManager.Sucesspanel\nprint value ObjectivesHandler.CurrentObjective\n'
printf "$script" | "$game" --headless --data-dir "$work/d1" --levels "$example" --script - >"$work/out" 2>"$work/err" ||
  fail "--levels headless: $(cat "$work/err")"
has "active GameManager.Sucesspanel = true"
has "value ObjectivesHandler.CurrentObjective = 1"
printf "$script" | "$game" --headless --data-dir "$work/d2" --script - >"$work/out" 2>"$work/err"
has "value ObjectivesHandler.CurrentObjective = 0"
# A broken file stops the game before it starts, naming the problems.
printf 'print scene\n' | "$game" --headless --data-dir "$work/d3" --levels "$work/broken.json" --script - >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "--levels with a broken file did not exit 1"
grep -qxF "wreckpark: the levels file $work/broken.json cannot be played:" "$work/err" || fail "--levels broken: $(cat "$work/err")"
grep -qF "levels[0].objectives[0].enemies[0].kind: no enemy kind \"tank\"" "$work/err" || fail "--levels broken: $(cat "$work/err")"
grep -q . "$work/out" && fail "the game ran with a broken levels file: $(cat "$work/out")"
[ -e "$work/d3/progress.sqlite" ] && fail "a broken levels file left a progress store"

# The commands exclude each other, and --jobs goes with --prove-levels only.
run 2 --check-levels "$example" --prove-levels "$example"
run 2 --check-levels "$example" --jobs 2

[ "$failures" -eq 0 ] && echo "all levels-file checks passed"
exit "$failures"
