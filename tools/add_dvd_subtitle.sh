#!/usr/bin/env bash
# Adds a DVD subtitle stream to an MPEG program stream made for dvdauthor,
# with spumux: a white box where a line of text would stand (x 160..559,
# rows HEIGHT-146..HEIGHT-77), shown at the times given (seconds from the
# stream's first picture, as spumux counts them). A time ending in "^" shows
# its box 200 rows higher, so that two subtitles can be told apart.
# usage: add_dvd_subtitle.sh IN.mpg OUT.mpg pal|ntsc START-END[^]...
set -euo pipefail

in=${1:?usage: add_dvd_subtitle.sh IN.mpg OUT.mpg pal|ntsc START-END[^]...}
out=${2:?}
format=${3:?}
shift 3
case $format in
  pal) height=576 ;;
  ntsc) height=480 ;;
  *) echo "add_dvd_subtitle.sh: format pal or ntsc, not $format" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The subtitle pictures: transparent, with the white box, low and high.
for raise in 0 200; do
python3 - "$work/box$raise.png" "$height" "$raise" <<'PY'
import struct, sys, zlib
w, h, up = 720, int(sys.argv[2]), int(sys.argv[3])
box = (160, h - 146 - up, 560, h - 76 - up)
rows = bytearray()
for y in range(h):
    rows.append(0)
    for x in range(w):
        inside = box[0] <= x < box[2] and box[1] <= y < box[3]
        rows += b"\xff\xff\xff\xff" if inside else b"\x00\x00\x00\x00"
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
done

clock() { awk -v s="$1" 'BEGIN { printf "%02d:%02d:%06.3f", int(s / 3600), int(s % 3600 / 60), s - 60 * int(s / 60) }'; }
{
  echo "<subpictures format=\"${format^^}\"><stream>"
  for shown in "$@"; do
    box=box0.png
    [[ $shown == *^ ]] && box=box200.png
    shown=${shown%^}
    echo "<spu start=\"$(clock "${shown%-*}")\" end=\"$(clock "${shown#*-}")\" image=\"$work/$box\"/>"
  done
  echo "</stream></subpictures>"
} >"$work/subtitle.xml"
spumux -m dvd -s 0 "$work/subtitle.xml" <"$in" >"$out" 2>"$work/spumux.log" ||
  { cat "$work/spumux.log" >&2; exit 1; }
