#!/usr/bin/env bash
# The promotion screen through the game: a full-screen picture of 2 MB that declares 1x1 pixels
# but whose image data inflates to 2 GiB is refused with its reason in the log, and the run stays
# far below the memory that inflating it would take.
# Usage: promotion_bomb_test.sh WRECKPARK CONFIG_SERVER ASSETS_DIR
set -euo pipefail
game=$1
server=$2
assets=$3
here=$(dirname "$0")
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/documents" "$work/data"
cp "$here"/promotion_documents/*.xml "$work/documents/"
python3 - "$work/documents/com.example.night_racer.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
mib = deflate.compress(bytes(1 << 20)) + deflate.flush(zlib.Z_FULL_FLUSH)
total = 2 << 30
stream = b"\x78\xda" + mib * (total >> 20) + b"\x01\x00\x00\xff\xff" + struct.pack(">I", (total % 65521) << 16 | 1)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
png += b"".join(chunk(b"IDAT", stream[i:i + (1 << 20)]) for i in range(0, len(stream), 1 << 20))
open(sys.argv[1], "wb").write(png + chunk(b"IEND", b""))
PY

cp -r "$assets" "$work/assets"
mkfifo "$work/in" "$work/out"
"$server" "$work/documents" "$work/assets" 0 <"$work/in" >"$work/out" &
server_pid=$!
exec 3>"$work/in"
read -r _ origin <"$work/out"

# Back to the main menu from a level opens the promotion screen once the picture is cached; the
# picture decodes on the pictures' worker while the frames go on.
printf '%s\n' 'wait 10' 'scene Main Menu' 'frame 2' 'scene Gameplay' 'scene Main Menu' 'wait 2' 'print scenes' 'print log' \
  >"$work/bomb.scenario"
output=$(/usr/bin/time -f 'peak %M' -o "$work/peak" "$game" --headless --data-dir "$work/data" --platform android \
  --reachability lan --ads fill --assets "$work/assets" --script "$work/bomb.scenario" 2>"$work/errors") || {
  echo "wreckpark exited with $?"; cat "$work/errors"; exit 1
}
refused="log = error: promotion picture $work/data/com.example.night_racer%fulladd.png cannot be shown: the image data inflates past the 5 bytes that its declared 1x1 picture needs"
grep -qxF "scenes = Main Menu,FullScrenInstertitial" <<<"$output" || { echo "the promotion screen did not open:"; echo "$output"; exit 1; }
grep -qxF "$refused" <<<"$output" || { echo "no refusal in the log:"; echo "$output" | grep -i "promotion\|picture"; exit 1; }
peak_kib=$(sed -n 's/^peak //p' "$work/peak")
echo "peak memory: $((peak_kib / 1024)) MiB"
[ "$peak_kib" -lt $((400 * 1024)) ] || { echo "peak memory above 400 MiB"; exit 1; }
