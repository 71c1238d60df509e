#!/usr/bin/env bash
# End-to-end checks of the wreckpark command line: one wreckpark per data folder, and the exit
# status and message of every bad option and script.
# Usage: command_line_test.sh WRECKPARK
set -uo pipefail
game=$1
work=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDERR-PATTERN SCRIPT [OPTION...]: runs the script text headless in a fresh data
# folder, checks the exit status and that standard error matches the pattern.
expect() {
  local status=$1 pattern=$2 script=$3
  shift 3
  local data
  data=$(mktemp -d -p "$work")
  printf '%b' "$script" | "$game" --headless --data-dir "$data" "$@" >"$work/out" 2>"$work/err"
  local actual=$?
  [ "$actual" -eq "$status" ] || fail "'$script' $* exited $actual, expected $status: $(grep -v '^info' "$work/err")"
  [ -z "$pattern" ] || grep -qE -- "$pattern" "$work/err" || fail "'$script' $*: standard error lacks /$pattern/: $(grep -v '^info' "$work/err")"
}

# A second wreckpark on a data folder in use leaves at once with status 1.
data="$work/shared"
mkdir -p "$data"
mkfifo "$work/pipe"
"$game" --headless --verbose --data-dir "$data" --script "$work/pipe" >"$work/first.out" 2>"$work/first.err" &
first=$!
exec 3>"$work/pipe"
# It holds the lock before it logs its first line.
for _ in $(seq 100); do [ -s "$work/first.err" ] && break; sleep 0.1; done
[ -s "$work/first.err" ] || fail "the first wreckpark did not start"
printf 'store set TotalEarning int 5\n' | "$game" --headless --data-dir "$data" --script - >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "a second wreckpark on the same data folder exited $status, expected 1"
grep -q "another wreckpark uses the data folder $data" "$work/err" || fail "second wreckpark: $(cat "$work/err")"
echo 'print store TotalEarning' >&3
exec 3>&-
wait "$first" || fail "the first wreckpark failed"
first=
grep -qx 'store TotalEarning = <missing>' "$work/first.out" || fail "the second wreckpark wrote: $(cat "$work/first.out")"
printf 'store set TotalEarning int 5\n' | "$game" --headless --data-dir "$data" --script - 2>/dev/null ||
  fail "the folder stays locked after the first wreckpark ended"

# A full disk keeps the store file as it is: its progress still reads, new progress stays in memory.
data="$work/full"
printf 'store set TotalEarning int 777\n' | "$game" --headless --data-dir "$data" --script - 2>/dev/null ||
  fail "cannot write the store"
cp "$data/progress.sqlite" "$work/before.sqlite"
# No file may grow: the game itself ignores SIGXFSZ, so a write fails as on a full disk instead
# of killing it. The output goes through a pipe, to a cat outside the limit.
(ulimit -f 0
 printf 'print store TotalEarning\nstore set TotalEarning int 900\nprint store TotalEarning\n' |
   "$game" --headless --data-dir "$data" --script - 2>&1) | cat >"$work/out"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "a full disk failed the run: $(cat "$work/out")"
grep '^store ' "$work/out" | cmp -s - <(printf 'store TotalEarning = 777\nstore TotalEarning = 900\n') ||
  fail "on a full disk: $(cat "$work/out")"
grep -q "kept the file as it is and read its progress; keeping progress in memory" "$work/out" ||
  fail "on a full disk: $(grep -v '^info' "$work/out")"
cmp -s "$data/progress.sqlite" "$work/before.sqlite" || fail "on a full disk the store file changed"
ls "$data" | grep -q corrupt && fail "on a full disk the store was moved aside: $(ls "$data")"
printf 'print store TotalEarning\n' | "$game" --headless --data-dir "$data" --script - 2>/dev/null |
  grep -qx 'store TotalEarning = 777' || fail "the progress is gone once the disk has room"

# The terminal shows errors only (the missing host helper of the desktop not even that), the log
# file every line; --verbose prints every line.
data="$work/quiet"
printf 'scene Main Menu\ncall MainMenuScript.Play\nprint log\n' |
  "$game" --headless --data-dir "$data" --script - >"$work/out" 2>"$work/err" || fail "the quiet run failed"
grep -q '^info' "$work/err" && fail "info lines on the terminal: $(grep '^info' "$work/err" | head -3)"
grep -q 'JavaObject异常' "$work/err" && fail "the missing host helper is on the desktop terminal"
grep -qx 'error: JavaObject异常' "$data/wreckpark.log" || fail "the log file lacks JavaObject异常"
grep -q '^info: ' "$data/wreckpark.log" || fail "the log file lacks the info lines"
grep -qx 'log = error: JavaObject异常' "$work/out" || fail "the runner's log lacks JavaObject异常"
printf 'scene Main Menu\ncall MainMenuScript.Play\n' |
  "$game" --headless --verbose --data-dir "$data" --script - >/dev/null 2>"$work/err" || fail "the verbose run failed"
grep -q '^info: ' "$work/err" || fail "--verbose printed no info line"
grep -qx 'error: JavaObject异常' "$work/err" || fail "--verbose left out JavaObject异常"

# Commands that ask for no time, endless time or too much of it: status 1, naming the line.
expect 1 "^<stdin>:2: seconds must be a finite number, got \"nan\"$" "frame\nwait nan\nprint scene\n" --script -
grep -q . "$work/out" && fail "a failed line let the script go on: $(cat "$work/out")"
expect 1 "^<stdin>:1: seconds must be a finite number, got \"inf\"$" "wait inf\n" --script -
expect 1 "^<stdin>:1: seconds 1e30 is too long" "wait 1e30\n" --script -
expect 1 "^<stdin>:1: seconds must not be negative" "wait -5\n" --script -
expect 1 "^<stdin>:1: frame count must not be negative" "frame -5\n" --script -
expect 1 "^<stdin>:1: seconds 1e30 is too long" "autoplay 1e30\n" --script -
expect 1 "^<stdin>:1: seconds must be a finite number" "autoplay nan\n" --script -
expect 1 "^<stdin>:2: argument must be a finite number, got \"nan\"$" "scene Gameplay\nset TimeController.timeToCompleteLevel nan\n" --script -
expect 1 "^<stdin>:2: argument must be a finite number, got \"-inf\"$" "scene Gameplay\nset TimeController.timeToCompleteLevel -inf\n" --script -
expect 0 "" "wait 0\nframe 0\n" --script -

# A script line above 1 MiB fails naming its line, and reading stops there: an endless line keeps
# memory bounded (a 1 GB address-space limit, except under the address sanitizer's shadow).
data=$(mktemp -d -p "$work")
(grep -q __asan_init "$game" || ulimit -v 1000000
 timeout 60 "$game" --headless --data-dir "$data" --script /dev/zero >"$work/out" 2>"$work/err")
status=$?
[ "$status" -eq 1 ] || fail "--script /dev/zero exited $status, expected 1"
grep -qx "/dev/zero:1: the line is longer than 1 MiB (1048576 bytes)" "$work/err" ||
  fail "--script /dev/zero: $(grep -v '^info' "$work/err" | head -c 300)"
# run_file STATUS STDERR-LINE FILE: runs a script file too long to show, checks its exit status
# and that its standard error holds the line (the run's output goes to $work/out).
run_file() {
  local data
  data=$(mktemp -d -p "$work")
  "$game" --headless --data-dir "$data" --script "$3" >"$work/out" 2>"$work/err"
  local actual=$?
  [ "$actual" -eq "$1" ] || fail "$3 exited $actual, expected $1"
  grep -qxF -- "$2" "$work/err" || fail "$3: standard error lacks '$2': $(grep -v '^info' "$work/err" | head -c 400)"
}
{ printf 'frame\n'; head -c 1048577 /dev/zero | tr '\0' x; printf '\nprint scene\n'; } >"$work/long.scenario"
run_file 1 "$work/long.scenario:2: the line is longer than 1 MiB (1048576 bytes)" "$work/long.scenario"
grep -q . "$work/out" && fail "the script went on after a line above 1 MiB: $(head -c 300 "$work/out")"
# The longest line allowed runs; the echo of a failure is cut at 200 characters.
{ printf 'print '; head -c 1048570 /dev/zero | tr '\0' x; printf '\n'; } >"$work/longest.scenario"
run_file 1 "$work/longest.scenario:1: unknown print target $(printf 'x%.0s' $(seq 179))..." "$work/longest.scenario"

# Level data: a NUL byte followed by garbage, or a file above 16 MiB, is refused and named.
assets="$(dirname "$game")/../assets"
for broken in nul large; do
  rm -rf "$work/assets" && cp -r "$assets" "$work/assets"
  case $broken in
    nul) printf '\0garbage' >>"$work/assets/data/levels.json"; says="levels.json: JSON error at line [0-9]+, column 1: a NUL byte" ;;
    large) head -c 16777217 /dev/zero | tr '\0' ' ' >>"$work/assets/data/levels.json"
           says="levels.json: larger than 16 MiB \(16777216 bytes\), not read" ;;
  esac
  data=$(mktemp -d -p "$work")
  printf 'scene Gameplay\nprint log\n' | "$game" --headless --data-dir "$data" --assets "$work/assets" --script - \
    >"$work/out" 2>/dev/null
  grep -qE "^log = error: level data: $says$" "$work/out" || fail "levels.json ($broken): $(grep 'level data' "$work/out")"
done

# Options: status 2.
expect 2 "the script $work is a folder" "" --script "$work"
expect 2 "cannot read the script" "" --script "$work/no such script"

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit "$failures"
