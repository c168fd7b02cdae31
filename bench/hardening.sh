#!/usr/bin/env bash
# Time and peak memory of the inputs that cost out of all proportion without
# their bounds, for two builds of pomvella-cli side by side (say, one from
# before a change and one from after it):
#   - scale of a picture 1 pixel wide and N rows high to 65535 x 1024
#   - build of an index whose 65,535 records all carry wanted names
#   - build of an entry of 2147483647 bytes (zeros; a picture then zeros)
#   - build without --yes reading an endless line of zeros
#
#   bench/hardening.sh BEFORE_CLI AFTER_CLI [RUNS] [SCALE_ROWS] [RECORDS]
# (defaults: 3 runs, 20000 rows, 65535 records; lower them for an old build
# that takes minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
before=$(realpath "$1")
after=$(realpath "$2")
runs=${3:-3}
rows=${4:-20000}
records=${5:-65535}
for program in "$before" "$after" /usr/bin/time python3; do
  [ -n "$(command -v "$program")" ] || { echo "missing $program" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. bench/measure.sh

python3 - "$work" "$rows" "$records" <<'PY'
import os, struct, sys
work, rows, records = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

def bmp24(width, height, pixel):
    stride = (width * 3 + 3) // 4 * 4
    row = (pixel * width).ljust(stride, b"\0")
    head = b"BM" + struct.pack("<IHHI", 54 + stride * height, 0, 0, 54)
    head += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 0, 0, 0, 0)
    return head + row * height

# Photograph-like noise is not needed: the cost is in the shape alone.
with open(os.path.join(work, "tall.bmp"), "wb") as f:
    f.write(bmp24(1, rows, b"\x10\x80\xf0"))

def texture(width, height, seed):
    head = b"BM" + struct.pack("<IHHI", 1088 + width * height, 0, 0, 1088)
    head += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, width * height, 0, 0, 0, 0)
    head += bytes(10)
    palette = bytes((i * 7 + seed) % 256 if k < 3 else 128 for i in range(256) for k in range(4))
    pixels = bytes((x * y + seed) % 256 for y in range(height) for x in range(width))
    return head + palette + pixels

names = [b"C00200120.BM2", b"C00210020.BM2", b"C00210071.BM2", b"C00210130.BM2"]
entries = [texture(420, 390, seed) for seed in range(6)]  # about 1 MB of data
data = b"".join(entries)
offsets = [sum(len(e) for e in entries[:i]) for i in range(len(entries))]

def index(records_list):
    out = b"PACK" + struct.pack("<HH", len(records_list), 0)
    for name, offset, size in records_list:
        out += name.ljust(24, b"\0") + struct.pack("<ii", offset, size)
    return out

def archive(folder, records_list, data_bytes, data_size=None):
    os.makedirs(os.path.join(work, folder))
    open(os.path.join(work, folder, "TH2Data.000"), "wb").write(index(records_list))
    with open(os.path.join(work, folder, "TH2Data.001"), "wb") as f:
        f.write(data_bytes)
        if data_size is not None:
            f.truncate(data_size)

archive("repeated", [(names[i % 4], offsets[i % 6], len(entries[i % 6])) for i in range(records)], data)
archive("zeros", [(names[1], 0, 2**31 - 1)], b"", 2**31 - 1)
archive("picture-then-zeros", [(names[1], 0, 2**31 - 1)], entries[0], 2**31 - 1)
PY
mkdir -p "$work/Ruvelle" "$work/before" "$work/after"
echo host > "$work/Ruvelle/Ruvelle.exe"
# Copies, so that the crop files land in the scratch folder.
cp "$before" "$work/before/pomvella-cli"
cp "$after" "$work/after/pomvella-cli"

echo "scale 1 x $rows to 65535 x 1024; build of $records repeated wanted records"
# Several of these runs fail on purpose (exit 3 or 4): keep going.
set +e
for which in before after; do
  cli=$work/$which/pomvella-cli
  measure "$which: scale 1x$rows" "$cli" scale "$work/tall.bmp" "$work/scaled.bmp" 65535 1024
  measure "$which: build, $records records" "$cli" build "$work/repeated/TH2Data.000" "$work/Ruvelle/Ruvelle.exe" --yes
  measure "$which: build, 2 GB entry of zeros" "$cli" build "$work/zeros/TH2Data.000" "$work/Ruvelle/Ruvelle.exe" --yes
  measure "$which: build, picture then zeros" "$cli" build "$work/picture-then-zeros/TH2Data.000" "$work/Ruvelle/Ruvelle.exe" --yes
  measure "$which: build < endless zeros" bash -c 'exec "$0" build "$1" "$2" < /dev/zero' \
    "$cli" "$work/repeated/TH2Data.000" "$work/Ruvelle/Ruvelle.exe"
  rm -f "$work/$which"/*.bmp "$work/scaled.bmp"
done
