#!/usr/bin/env bash
# A garage purchase through the game on a disk that fills between its writes: a file-size limit
# swept across the store's write-ahead log as a long text and then the purchase make it grow.
# After a restart the player has either the coins or the vehicle, never neither, and the game
# never dies of the limit.
# Usage: full_disk_purchase_test.sh WRECKPARK
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

filler=$(head -c 30000 /dev/zero | tr '\0' x)
outcomes=
for kib in $(seq 33 3 69); do
  data="$work/$kib"
  printf 'store set TotalEarning int 1000\n' | "$game" --headless --data-dir "$data" --script - 2>/dev/null ||
    fail "cannot set up the store"
  # The game ignores SIGXFSZ itself: the limit is an ordinary write error. Output goes through a
  # pipe, to a cat outside the limit.
  (ulimit -f "$kib"
   printf 'store set Filler text %s\nscene Vehicle Selection\ncall CarSelection.RightFun\nframe\ncall CarSelection.BuyFun\nframe\nprint store Vehicle2\n' "$filler" |
     "$game" --headless --data-dir "$data" --script - 2>"$work/err") | cat >"$work/out"
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "$kib KiB: the run failed: $(grep -v '^info' "$work/err")"
  grep -qx 'store Vehicle2 = 1' "$work/out" || fail "$kib KiB: the purchase did not read back in the run: $(cat "$work/out")"
  after=$(printf 'print store TotalEarning\nprint store Vehicle2\n' | "$game" --headless --data-dir "$data" --script - 2>/dev/null | tr '\n' ' ')
  case "$after" in
    "store TotalEarning = 1000 store Vehicle2 = <missing> ") outcomes="$outcomes before" ;;
    "store TotalEarning = 600 store Vehicle2 = 1 ") outcomes="$outcomes after" ;;
    *) fail "$kib KiB: after a restart: $after" ;;
  esac
done
case "$outcomes" in *before*) ;; *) fail "the disk never filled before the purchase:$outcomes" ;; esac
case "$outcomes" in *after*) ;; *) fail "the purchase never landed:$outcomes" ;; esac
[ "$failures" -eq 0 ] && echo "full-disk purchase: all runs whole ($outcomes )"
exit "$failures"
