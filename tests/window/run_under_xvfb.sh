#!/usr/bin/env bash
# Runs a command against a display of its own: a fresh Xvfb at 1280x720 with software OpenGL,
# stopped again when the command ends. Usage: run_under_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 100); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "run_under_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$number_file" ] || { echo "run_under_xvfb: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$number_file")"
export LIBGL_ALWAYS_SOFTWARE=1
# Under AddressSanitizer leaks are checked, except inside the display libraries (the suppressions
# file). Mesa's software driver stays loaded to the end, so that its frames have a name to match.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(readlink -f "$0")")/lsan_display.supp"
for driver in /usr/lib/*/dri/swrast_dri.so /usr/lib/dri/swrast_dri.so; do
  if [ -e "$driver" ]; then
    export LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$driver"
    break
  fi
done
unset WAYLAND_DISPLAY
"$@"
