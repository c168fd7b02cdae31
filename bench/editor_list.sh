#!/usr/bin/env bash
# The editor's list of an archive of 65,535 records, every one a small
# texture: the time to open, list and filter it (bench_editor_list, Google
# Benchmark) and the peak resident set size of a process that does only
# that (GNU time, Debian package "time"), then the time of one thumbnail.
#
#   bench/editor_list.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench=$build/bin/bench_editor_list
. bench/list_archive.sh "$build/bin/pomvella-sample-archive" "$bench" /usr/bin/time
echo "index: $(stat -c %s "$work/list.000") bytes, data file: $(stat -c %s "$work/list.001") bytes"
export POMVELLA_BENCH_INDEX=$work/list.000
/usr/bin/time -f '%M' -o "$work/rss" "$bench" --benchmark_filter='BM_OpenListFilter' --benchmark_min_time=2
awk '{ kb = $1 } END { printf "peak RSS of the open+list+filter process: %.1f MB\n", kb / 1024 }' "$work/rss"
"$bench" --benchmark_filter='BM_Filter|BM_RecordThumbnail'
