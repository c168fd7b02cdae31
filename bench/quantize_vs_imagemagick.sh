#!/usr/bin/env bash
# Times `pomvella-cli quantize` against ImageMagick's octree quantiser
# (`convert IN +dither -colors 256 OUT`) on the same 24-bit BMP files: smooth
# plasma fractals and noisy photographs (gradients, colour clouds, gaussian
# noise of sigma 18 per channel), where the node cap acts again and again.
# Whole processes, CPU time (user + sys), the two programs alternating run by
# run, medians; peak resident memory from GNU time.
#
# usage: bench/quantize_vs_imagemagick.sh [BUILD-DIR] [RUNS] [SIZES...]
#   defaults: build, 5, 200x186 1024x1024 4096x4096
# Needs Debian's imagemagick and time packages (scripts/setup installs them)
# and python3.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-5}
shift $(( $# > 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(200x186 1024x1024 4096x4096)
for size in "${sizes[@]}"; do
  [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "a size is WIDTHxHEIGHT, not '$size'" >&2; exit 2; }
done
cli=$build/bin/pomvella-cli
maker=$build/bin/bench_make_noisy_photo
convert=/usr/bin/convert   # Debian's, not whatever else may be first on the PATH
gnu_time=/usr/bin/time

if ! "$convert" -version 2>&1 | head -1 | grep -q '^Version: ImageMagick'; then
  echo "bench: $convert is not ImageMagick's program; run scripts/setup" >&2
  exit 2
fi
for program in "$cli" "$maker" "$gnu_time"; do
  [ -x "$program" ] || { echo "bench: $program missing; build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CPU seconds (user + sys) of one run. wait4 reports the child's CPU time to
# the microsecond (GNU time rounds to 10 ms, too coarse for the small picture);
# its peak memory would include the forking interpreter's, so peak_mib asks
# GNU time for that in a run of its own.
cpu_seconds() {
  python3 -c '
import os, subprocess, sys
with open(sys.argv[1] + ".out", "wb") as sink, open(sys.argv[1], "wb") as err:
    child = subprocess.Popen(sys.argv[2:], stdout=sink, stderr=err)
    _, status, usage = os.wait4(child.pid, 0)
if status != 0:
    sys.exit("bench: failed: " + " ".join(sys.argv[2:]))
print("%.4f" % (usage.ru_utime + usage.ru_stime))
' "$work/stderr" "$@"
}

# Peak resident memory of one run, in MiB.
peak_mib() {
  "$gnu_time" -f '%M' -o "$work/rss" "$@" >"$work/stdout" 2>&1
  awk -v k="$(tail -1 "$work/rss")" 'BEGIN { printf "%.1f\n", k / 1024 }'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "ImageMagick: $("$convert" -version | head -1)"
echo "runs per picture: $runs, alternating; medians of whole-process CPU seconds (user + sys)"
printf '%-8s %-10s %6s %9s %8s %9s %9s %7s %8s\n' \
  picture size caps ours-ms MP/s ours-MiB im-ms ratio im-MiB
for kind in smooth noisy; do
  for size in "${sizes[@]}"; do
    input="$work/in.bmp"
    width=${size%x*}
    height=${size#*x}
    if [ "$kind" = smooth ]; then
      # A plasma fractal: smooth colour clouds with fine detail.
      "$convert" -seed 7 -size "$size" plasma:fractal -type TrueColor "BMP3:$input"
      caps=$("$maker" --cap-events "$input")
    else
      caps=$("$maker" "$input" "$width" "$height" 7)
    fi
    : >"$work/ours" ; : >"$work/theirs"
    for _ in $(seq "$runs"); do
      cpu_seconds "$cli" quantize "$input" "$work/ours.bmp" --colors 256 >>"$work/ours"
      cpu_seconds "$convert" "$input" +dither -colors 256 "BMP3:$work/theirs.bmp" >>"$work/theirs"
    done
    ours=$(median <"$work/ours")
    theirs=$(median <"$work/theirs")
    ours_mib=$(peak_mib "$cli" quantize "$input" "$work/ours.bmp" --colors 256)
    theirs_mib=$(peak_mib "$convert" "$input" +dither -colors 256 "BMP3:$work/theirs.bmp")
    awk -v kind="$kind" -v size="$size" -v caps="$caps" -v o="$ours" -v t="$theirs" -v om="$ours_mib" \
        -v tm="$theirs_mib" -v px="$(( width * height ))" 'BEGIN {
      printf "%-8s %-10s %6s %9.1f %8.1f %9.1f %9.1f %6.1fx %8.1f\n", kind, size, caps, o * 1000,
             (o > 0 ? px / o / 1e6 : 0), om, t * 1000, (o > 0 ? t / o : 0), tm }'
  done
done
echo "caps: insertions after which the node cap acted; MP/s: source megapixels per CPU second of the"
echo "whole pomvella-cli process; ratio: ImageMagick's CPU time divided by pomvella's (above 1: faster)"
