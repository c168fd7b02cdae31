# Sourced by the list benchmarks (editor_list.sh, editor_window_list.sh,
# editor_win32_list.sh): checks that the programs they run exist, makes a
# work folder that is removed at exit, and writes the archive they open,
# 65,535 records every one a small texture, as $work/list.000.
#   . bench/list_archive.sh GENERATOR PROGRAM...
list_generator=$1
shift
for program in "$list_generator" "$@"; do
  [ -f "$program" ] || { echo "missing $program (build it first; scripts/setup for time)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$list_generator" --seed 1 --out "$work/list.000" --records 65535 --small-textures >"$work/generator.log"
