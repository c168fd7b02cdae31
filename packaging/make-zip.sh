#!/usr/bin/env bash
# Makes the Windows zip from the built .exe files.
#   packaging/make-zip.sh EXE_DIR VERSION OUT_DIR
# EXE_DIR holds pomvella.exe, pomvella-editor.exe and pomvella-cli.exe
# (build-windows/bin).
# Writes OUT_DIR/pomvella-VERSION-windows-x64.zip, one folder of the same
# name inside, and prints its path. Needs binutils-mingw-w64-x86-64 (strip).
# The zip is reproducible: its files' times are SOURCE_DATE_EPOCH, else the
# last commit's time, in UTC; names, order and modes are fixed, so the same
# .exe files give the same zip in any folder, on any machine.
set -euo pipefail
exe_dir=$(realpath "$1")
version=$2
out=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
name=pomvella-$version-windows-x64

for program in pomvella.exe pomvella-editor.exe pomvella-cli.exe; do
  if [ ! -f "$exe_dir/$program" ]; then
    echo "make-zip: $exe_dir/$program is missing (scripts/build-windows makes it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022
mkdir "$work/$name"
cp "$exe_dir/pomvella.exe" "$exe_dir/pomvella-editor.exe" "$exe_dir/pomvella-cli.exe" "$work/$name/"
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$here/.." log -1 --format=%ct 2>"$work/git.log" || date +%s)}
# Without their debugging data: a user's download carries only the programs.
# strip writes a time into the PE header: SOURCE_DATE_EPOCH's, not the clock's.
SOURCE_DATE_EPOCH=$stamp x86_64-w64-mingw32-strip --strip-unneeded "$work/$name/pomvella.exe" \
  "$work/$name/pomvella-editor.exe" "$work/$name/pomvella-cli.exe"
# Notepad reads a UTF-8 file as such when it starts with a byte-order mark;
# Windows text ends its lines with CR LF.
{ printf '\xEF\xBB\xBF'; sed -e "s/VERSION/$version/g" -e 's/$/\r/' "$here/windows/README.txt"; } > "$work/$name/README.txt"
chmod 0755 "$work/$name" "$work/$name/pomvella.exe" "$work/$name/pomvella-editor.exe" "$work/$name/pomvella-cli.exe"
chmod 0644 "$work/$name/README.txt"
find "$work/$name" -exec touch -d "@$stamp" {} +

mkdir -p "$out"
zip_file=$out/$name.zip
rm -f "$zip_file"
# Zip stores local times: UTC makes them the same everywhere. The entries are
# named one by one, in this order, rather than in the file system's order.
(cd "$work" && TZ=UTC zip -q -X -9 "$zip_file" "$name/" "$name/README.txt" "$name/pomvella-cli.exe" "$name/pomvella-editor.exe" \
  "$name/pomvella.exe")
echo "$zip_file"
