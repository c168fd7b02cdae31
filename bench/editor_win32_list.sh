#!/usr/bin/env bash
# The Win32 editor's sources list over an archive of 65,535 records, every
# one a small texture, under Wine on a virtual X screen: the time to open it
# into the list with the thumbnails in view, filter it and clear the filter
# (bench_editor_win32_list.exe prints wall and CPU time of each step and its
# peak working set), five runs and their medians, and the peak resident set
# of the whole Wine process (GNU time, Debian package "time").
#
#   bench/editor_win32_list.sh [BUILD_DIR] [WINDOWS_BUILD_DIR]   (default: build build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
windows=${2:-build-windows}
bench=$(realpath -m "$windows/bin/bench_editor_win32_list.exe")
for tool in Xvfb wine wineserver winepath; do
  [ -n "$(command -v "$tool")" ] || { echo "missing $tool (scripts/setup windows)" >&2; exit 2; }
done
. bench/list_archive.sh "$build/bin/pomvella-sample-archive" "$bench" /usr/bin/time
xvfb_pid=""
cleanup() {
  WINEPREFIX=$work/wine wineserver -k 2>>"$work/wineserver.log" || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>>"$work/xvfb.log" || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# The prefix's server keeps running between the runs, outside the times.
scripts/wine-prefix "$work/wine"
export WINEPREFIX=$work/wine WINEDEBUG=-all LC_ALL=C.UTF-8
index=$(winepath -w "$work/list.000")

for run in 1 2 3 4 5; do
  /usr/bin/time -f '%M' -o "$work/rss.$run" wine "$bench" "$index" </dev/null >"$work/out.$run" 2>"$work/err.$run" ||
    { echo "run $run failed: $(cat "$work/err.$run")" >&2; exit 1; }
  tr -d '\r' <"$work/out.$run" | sed "s/^/run $run: /"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for step in open filter clear all; do
  wall=$(cat "$work"/out.* | tr -d '\r' | sed -n "s/^$step: \([0-9.]*\) ms wall.*/\1/p" | median)
  cpu=$(cat "$work"/out.* | tr -d '\r' | sed -n "s/^$step: .* \([0-9.]*\) ms CPU/\1/p" | median)
  echo "median $step: $wall ms wall, $cpu ms CPU"
done
echo "median peak working set: $(cat "$work"/out.* | tr -d '\r' | sed -n 's/^peak working set: \([0-9.]*\) MB/\1/p' | median) MB"
echo "median peak RSS of the Wine process: $(cat "$work"/rss.* | median | awk '{ printf "%.1f", $1 / 1024 }') MB"
