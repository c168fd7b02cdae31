#!/usr/bin/env bash
# Makes the Debian package from built programs.
#   packaging/make-deb.sh BIN_DIR VERSION OUT_DIR
# BIN_DIR holds pomvella, pomvella-editor, pomvella-cli and pomvella-program-icon (a build's
# bin folder). Writes OUT_DIR/pomvella_VERSION_amd64.deb and prints its path.
# Needs dpkg-dev (dpkg-shlibdeps), binutils (strip), groff-free tools only.
set -euo pipefail
bin=$(realpath "$1")
version=$2
out=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
umask 022

install -d "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/applications" "$root/usr/share/man/man1" \
  "$root/usr/share/doc/pomvella" "$root/usr/share/icons/hicolor"

# The programs, without their symbols: the package carries no debugging data.
for program in pomvella pomvella-editor pomvella-cli; do
  install -m 0755 "$bin/$program" "$root/usr/bin/$program"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/$program"
done

for entry in pomvella pomvella-editor; do
  install -m 0644 "$here/deb/$entry.desktop" "$root/usr/share/applications/$entry.desktop"
done
"$bin/pomvella-program-icon" "$root/usr/share/icons/hicolor"
find "$root/usr/share/icons" -type d -exec chmod 0755 {} +
find "$root/usr/share/icons" -type f -exec chmod 0644 {} +

"$here/make-manpage.sh" "$bin/pomvella-cli" > "$work/pomvella-cli.1"
for page in "$work/pomvella-cli.1" "$here/deb/pomvella.1" "$here/deb/pomvella-editor.1"; do
  gzip -9n < "$page" > "$root/usr/share/man/man1/$(basename "$page").gz"
done
chmod 0644 "$root/usr/share/man/man1/"*

doc=$root/usr/share/doc/pomvella
install -m 0644 "$source_dir/README.md" "$doc/README.md"
install -m 0644 "$here/deb/copyright" "$doc/copyright"
# The date of the commit being packaged, so that the same sources make the
# same package.
stamp=$(git -C "$source_dir" log -1 --format=%ct 2>"$work/git.log" || date +%s)
{
  echo "pomvella ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- $(sed -n 's/^Maintainer: //p' "$here/deb/control.in")  $(date -u -R -d "@$stamp")"
} | gzip -9n > "$doc/changelog.gz"
chmod 0644 "$doc/changelog.gz"

# The libraries the programs link to decide the dependencies. dpkg-shlibdeps
# wants to run inside a source package: give it the smallest one.
mkdir -p "$work/src/debian"
printf 'Source: pomvella\n\nPackage: pomvella\nArchitecture: amd64\n' > "$work/src/debian/control"
depends=$(cd "$work/src" && dpkg-shlibdeps -O "$root/usr/bin/pomvella" "$root/usr/bin/pomvella-editor" "$root/usr/bin/pomvella-cli" 2>"$work/shlibdeps.log" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

installed_size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@DEPENDS@/$depends/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  "$here/deb/control.in" > "$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$out"
package=$out/pomvella_${version}_amd64.deb
SOURCE_DATE_EPOCH=$stamp dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >"$work/dpkg-deb.log"
echo "$package"
