#!/usr/bin/env bash
# Runs one scenario script headless and compares its output with NAME.expected.
# Usage: run_scenario.sh WRECKPARK SCRIPT.scenario [CONFIG_SERVER ASSETS_DIR]
# A "# server: DIR DELAY_MS[,NAME=MS...]" line in the script serves the documents of DIR (next to the script)
# on loopback through CONFIG_SERVER, with the packaged one in a copy of ASSETS_DIR; the server's
# origin prints as @ORIGIN@, the copied assets folder as @ASSETS@.
set -euo pipefail
game=$1
script=$2
server=${3:-}
assets=${4:-}
expected=${script%.scenario}.expected
options=$(sed -n 's/^# options: *//p' "$script" | head -n 1)
# WP_SCENARIO_BACKENDS=jvm runs it on the Java virtual machine's backends, expecting the same
# output: --ads RULE becomes --ads jvm:RULE (--ads jvm:fill when none is given), --host reward --host jvm.
if [ "${WP_SCENARIO_BACKENDS:-}" = jvm ]; then
  if [[ " $options " == *" --ads "* ]]; then
    options=$(sed -E 's/--ads ([^ ]+)/--ads jvm:\1/' <<<"$options")
  else
    options="$options --ads jvm:fill"
  fi
  options=${options/--host reward/--host jvm}
fi
served=$(sed -n 's/^# server: *//p' "$script" | head -n 1)
data=$(mktemp -d)
errors=$(mktemp)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$data" "$errors" "$work"
}
trap cleanup EXIT
origin=
if [ -n "$served" ]; then
  read -r documents delay <<<"$served"
  cp -r "$assets" "$work/assets"
  mkfifo "$work/in" "$work/out"
  "$server" "$(dirname "$script")/$documents" "$work/assets" "$delay" <"$work/in" >"$work/out" &
  server_pid=$!
  exec 3>"$work/in"
  read -r _ origin <"$work/out"
  options="$options --assets $work/assets"
fi
# shellcheck disable=SC2086
actual=$("$game" --headless --data-dir "$data" $options --script "$script" 2>"$errors") || {
  status=$?
  echo "wreckpark exited with $status"; cat "$errors"; exit 1
}
if [ -n "$origin" ]; then
  actual=${actual//"$origin"/@ORIGIN@}
  copied="$work/assets"
  actual=${actual//"$copied"/@ASSETS@}
fi
if ! diff -u "$expected" <(printf '%s\n' "$actual"); then
  echo "--- standard error:"; cat "$errors"; exit 1
fi
