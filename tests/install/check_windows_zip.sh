#!/usr/bin/env bash
# The Windows zip as a user gets it: unpacks it and runs its pomvella-cli.exe
# build under Wine on a sample archive. It must succeed, keep the crops
# beside the .exe (the unpacked folder is writable) and write outputs byte
# for byte those of the build tree's pomvella-cli.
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
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
status=0
wine "$folder/pomvella-cli.exe" build "$(windows_path "$work/game/TH2Data.000")" \
  "$(windows_path "$work/user/Ruvelle/Ruvelle.exe")" --yes >"$work/out.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "pomvella-cli.exe build exited with $status under Wine: $(cat "$work/out.log")"

same_outputs "$work/user/Ruvelle/B"
same_crops "$folder"
echo "ok: $(basename "$zip_file"): pomvella-cli.exe build under Wine succeeded; crops beside the .exe; outputs identical to the build tree's"
