#!/usr/bin/env bash
# The Windows zip as a user gets it: unpacks it and runs its pomvella-cli.exe
# build under Wine on a sample archive. It must succeed, keep the crops
# beside the .exe (the unpacked folder is writable) and write outputs byte
# for byte those of the build tree's pomvella-cli. Then its
# pomvella-editor.exe is started once, on a virtual screen of its own (Xvfb),
# with the archive and a table: its window must come up with both opened and
# stay until the test's Wine server is stopped.
#   check_windows_zip.sh --zip PACKAGE.zip      SAMPLE_GENERATOR BUILD_TREE_CLI
#   check_windows_zip.sh --make EXE_DIR VERSION SAMPLE_GENERATOR BUILD_TREE_CLI
# --make first packs EXE_DIR's .exe files (scripts/build-windows puts them in
# build-windows/bin) with packaging/make-zip.sh; without them it is skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

case "${1:-}" in
  --zip)
    zip_file=$2 generator=$3 cli=$4 ;;
  --make)
    exe_dir=$2 version=$3 generator=$4 cli=$5
    if [ ! -f "$exe_dir/pomvella-cli.exe" ] || [ ! -f "$exe_dir/pomvella.exe" ] || [ ! -f "$exe_dir/pomvella-editor.exe" ]; then
      skip "no Windows build in $exe_dir: run scripts/build-windows first (scripts/test runs this check again after it)"
    fi ;;
  *)
    echo "usage: check_windows_zip.sh --zip PACKAGE SAMPLE_GENERATOR CLI | --make EXE_DIR VERSION SAMPLE_GENERATOR CLI" >&2
    exit 2 ;;
esac
[ -n "$(command -v wine)" ] || skip "wine is not installed"
[ -n "$(command -v unzip)" ] || skip "unzip is not installed"
for tool in Xvfb xdotool; do
  [ -n "$(command -v "$tool")" ] || skip "$tool is not installed: the editor needs a screen (scripts/setup windows installs it)"
done

make_work_folder
if [ -z "${zip_file:-}" ]; then
  [ -n "$(command -v zip)" ] || skip "zip is not installed"
  mkdir "$work/dist"
  zip_file=$("$here/../../packaging/make-zip.sh" "$exe_dir" "$version" "$work/dist")
fi

unzip -q "$zip_file" -d "$work/unzipped"
folder=$work/unzipped/$(basename "$zip_file" .zip)
for file in pomvella.exe pomvella-editor.exe pomvella-cli.exe README.txt; do
  [ -f "$folder/$file" ] || fail "the zip lacks $(basename "$folder")/$file"
done
[ "$(ls "$folder" | wc -l)" -eq 4 ] || fail "the zip holds more than the three programs and the read-me: $(ls "$folder")"
head -c 3 "$folder/README.txt" | cmp -s - <(printf '\xEF\xBB\xBF') || fail "README.txt does not start with a UTF-8 byte-order mark"
grep -q 'これは何か' "$folder/README.txt" || fail "README.txt has no Japanese part"

make_game "$generator"
make_reference "$cli"
make_host "$work/user"

# Wine's own folder lives here too; Z: is the Linux root in a fresh prefix.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
# This prefix's server and the programs it runs, then the screen.
stop_wine() {
  wineserver -k >>"$work/wineserver.log" 2>&1 || true
  wineserver -w >>"$work/wineserver.log" 2>&1 || true
}
before_removal() {
  stop_wine
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>>"$work/xvfb.log" || true
    wait "$xvfb_pid" 2>>"$work/xvfb.log" || true
  fi
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
status=0
wine "$folder/pomvella-cli.exe" build "$(windows_path "$work/game/TH2Data.000")" \
  "$(windows_path "$work/user/Ruvelle/Ruvelle.exe")" --yes >"$work/out.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "pomvella-cli.exe build exited with $status under Wine: $(cat "$work/out.log")"

same_outputs "$work/user/Ruvelle/B"
same_crops "$folder"

# The editor on a screen of its own, on the first free display number. The
# server the CLI started knows no screen: it goes first.
stop_wine
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb gave no display within 10 s: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

# The title names the table only once both files opened: one that does not
# open stops the start at its error box, which has the editor's name alone.
editor_name="Pomvella キャラクタエディタ"
{ echo 'name = "確認"'; "$cli" table; } >"$work/table.toml"
title="確認 - $editor_name"
has_window() { xdotool search --name "^$1\$" >"$work/windows.out" 2>>"$work/xdotool.log"; }
window_names() {
  local id
  xdotool search --name . 2>>"$work/xdotool.log" | while read -r id; do
    xdotool getwindowname "$id" 2>>"$work/xdotool.log" || true
  done | tr '\n' '|'
}
wine "$folder/pomvella-editor.exe" "$(windows_path "$work/game/TH2Data.000")" "$(windows_path "$work/table.toml")" \
  </dev/null >"$work/editor.log" 2>&1 &
editor_pid=$!
deadline=$((SECONDS + 60))
until has_window "$title"; do
  kill -0 "$editor_pid" 2>>"$work/editor.log" ||
    fail "pomvella-editor.exe ended before its window came up: $(cat "$work/editor.log")"
  [ $SECONDS -lt $deadline ] || fail "no window '$title' within 60 s; windows: $(window_names)"
  sleep 0.5
done
# The first row's picture and the thumbnails come after the window shows;
# a fault in what they finish with opens a box too.
sleep 3
kill -0 "$editor_pid" 2>>"$work/editor.log" || fail "pomvella-editor.exe ended by itself: $(cat "$work/editor.log")"
! has_window "$editor_name" || fail "pomvella-editor.exe shows an error box; windows: $(window_names)"
stop_wine
deadline=$((SECONDS + 20))
while kill -0 "$editor_pid" 2>>"$work/editor.log"; do
  [ $SECONDS -lt $deadline ] || fail "pomvella-editor.exe still runs 20 s after its Wine server was stopped"
  sleep 0.2
done
echo "ok: $(basename "$zip_file"): pomvella-cli.exe build under Wine succeeded; crops beside the .exe; outputs identical to the build tree's; pomvella-editor.exe started with the archive and a table, its window up until stopped"
