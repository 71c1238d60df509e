#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${WP_PRESET:-default}
# Under CI warnings are errors: ci stands for default, ci-debug for debug.
if [ -n "${CI:-}" ]; then
  case $preset in
    default) preset=ci ;;
    debug) preset=ci-debug ;;
  esac
fi
bash scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
# One test job a core, at least four: the long autoplay and window tests spread over them.
jobs=$(nproc)
[ "$jobs" -ge 4 ] || jobs=4
ctest --preset "$preset" -j "$jobs"
