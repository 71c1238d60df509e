#!/usr/bin/env bash
# Runs one scenario script headless and compares its output with NAME.expected.
# Usage: run_scenario.sh WRECKPARK SCRIPT.scenario
set -euo pipefail
game=$1
script=$2
expected=${script%.scenario}.expected
options=$(sed -n 's/^# options: *//p' "$script" | head -n 1)
data=$(mktemp -d)
errors=$(mktemp)
trap 'rm -rf "$data" "$errors"' EXIT
# shellcheck disable=SC2086
actual=$("$game" --headless --data-dir "$data" $options --script "$script" 2>"$errors") || {
  status=$?
  echo "wreckpark exited with $status"; cat "$errors"; exit 1
}
if ! diff -u "$expected" <(printf '%s\n' "$actual"); then
  echo "--- standard error:"; cat "$errors"; exit 1
fi
