#!/usr/bin/env bash
# The editor window's sources list over an archive of 65,535 records, every
# one a small texture: the time to open it into the list with the thumbnails
# in view, filter it and clear the filter (bench_editor_window_list, Google
# Benchmark, offscreen), and the peak resident set size of that process (GNU
# time, Debian package "time").
#
#   bench/editor_window_list.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench=$build/bin/bench_editor_window_list
. bench/list_archive.sh "$build/bin/pomvella-sample-archive" "$bench" /usr/bin/time
export POMVELLA_BENCH_INDEX=$work/list.000
/usr/bin/time -f '%M' -o "$work/rss" "$bench" --benchmark_min_time=2
awk '{ kb = $1 } END { printf "peak RSS of the window process: %.1f MB\n", kb / 1024 }' "$work/rss"
