#!/usr/bin/env bash
# The Windows zip is reproducible: two packagings of the same commit in two
# folders give the same bytes. Each round links pomvella.exe,
# pomvella-editor.exe and pomvella-cli.exe again in BUILD (at least a second after the other, so a
# link time in the PE header would show), copies them into a folder of its
# own and packs them there with packaging/make-zip.sh, with SOURCE_DATE_EPOCH
# unset, as scripts/package would set it from the last commit.
#   check_zip_reproducible.sh BUILD_WINDOWS VERSION
# What it does not show: compiling is not repeated (the object files are
# BUILD's; a second cross build costs minutes), so it covers linking,
# stripping, the read-me and zipping, not the compiler's own output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
[ $# -eq 2 ] || { sed -n '2,11p' "$0" >&2; exit 2; }
build=$(realpath "$1")
version=$2
[ -f "$build/bin/pomvella.exe" ] && [ -f "$build/bin/pomvella-editor.exe" ] && [ -f "$build/bin/pomvella-cli.exe" ] ||
  skip "no Windows build in $build: run scripts/build-windows first"
for tool in zip cmake x86_64-w64-mingw32-strip; do
  [ -n "$(command -v "$tool")" ] || skip "$tool is not installed"
done

make_work_folder
unset SOURCE_DATE_EPOCH
for round in 1 2; do
  [ "$round" -eq 1 ] || sleep 2
  rm -f "$build/bin/pomvella.exe" "$build/bin/pomvella-editor.exe" "$build/bin/pomvella-cli.exe"
  cmake --build "$build" --target pomvella pomvella-editor pomvella-cli >"$work/link-$round.log" 2>&1 ||
    fail "relinking failed: $(tail -5 "$work/link-$round.log")"
  folder="$work/packaging $round/$(printf 'deeper/%.0s' $(seq "$round"))bin"
  mkdir -p "$folder"
  cp "$build/bin/pomvella.exe" "$build/bin/pomvella-editor.exe" "$build/bin/pomvella-cli.exe" "$folder/"
  (cd "$work" && "$here/../../packaging/make-zip.sh" "$folder" "$version" "$work/dist $round" >"$work/zip-$round.log")
  (cd "$work/dist $round" && sha256sum -- *.zip >SHA256SUMS)
  (cd "$folder" && sha256sum -- *.exe >"$work/exe-$round.sums")
done
cmp -s "$work/exe-1.sums" "$work/exe-2.sums" ||
  fail "two links of the same objects differ: $(diff "$work/exe-1.sums" "$work/exe-2.sums" | tr '\n' ' ')"
zip=pomvella-$version-windows-x64.zip
cmp -s "$work/dist 1/$zip" "$work/dist 2/$zip" || fail "two packagings in two folders give different zips"
cmp -s "$work/dist 1/SHA256SUMS" "$work/dist 2/SHA256SUMS" || fail "the two SHA256SUMS differ"
echo "ok: two links and packagings in two folders give the same $zip: $(cut -c1-16 "$work/dist 1/SHA256SUMS")..."
