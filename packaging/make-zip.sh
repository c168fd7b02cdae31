#!/usr/bin/env bash
# Makes the Windows zip from the built .exe files.
#   packaging/make-zip.sh EXE_DIR VERSION OUT_DIR
# EXE_DIR holds pomvella.exe and pomvella-cli.exe (build-windows/bin).
# Writes OUT_DIR/pomvella-VERSION-windows-x64.zip, one folder of the same
# name inside, and prints its path. Needs binutils-mingw-w64-x86-64 (strip).
set -euo pipefail
exe_dir=$(realpath "$1")
version=$2
out=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
name=pomvella-$version-windows-x64

for program in pomvella.exe pomvella-cli.exe; do
  if [ ! -f "$exe_dir/$program" ]; then
    echo "make-zip: $exe_dir/$program is missing (scripts/build-windows makes it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022
mkdir "$work/$name"
cp "$exe_dir/pomvella.exe" "$exe_dir/pomvella-cli.exe" "$work/$name/"
# Without their debugging data: a user's download carries only the programs.
x86_64-w64-mingw32-strip --strip-unneeded "$work/$name/pomvella.exe" "$work/$name/pomvella-cli.exe"
# Notepad reads a UTF-8 file as such when it starts with a byte-order mark;
# Windows text ends its lines with CR LF.
{ printf '\xEF\xBB\xBF'; sed -e "s/VERSION/$version/g" -e 's/$/\r/' "$here/windows/README.txt"; } > "$work/$name/README.txt"
stamp=$(git -C "$here/.." log -1 --format=%ct 2>/dev/null || date +%s)
find "$work/$name" -exec touch -d "@$stamp" {} +

mkdir -p "$out"
zip_file=$out/$name.zip
rm -f "$zip_file"
(cd "$work" && zip -q -X -9 -r "$zip_file" "$name")
echo "$zip_file"
