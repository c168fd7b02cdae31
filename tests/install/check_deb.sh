#!/usr/bin/env bash
# The Debian package installed where its user cannot write: unpacks it into a
# temporary root (dpkg-deb -x) and runs that root's pomvella-cli build on a
# sample archive as a user who cannot write the root's usr/bin (nobody when
# run as root). It must succeed, put the crops into that user's cache folder
# and write outputs byte for byte those of the build tree's pomvella-cli.
#   check_deb.sh --deb PACKAGE.deb     SAMPLE_GENERATOR BUILD_TREE_CLI
#   check_deb.sh --make BIN_DIR VERSION SAMPLE_GENERATOR
# --make first packs BIN_DIR's programs with packaging/make-deb.sh (BIN_DIR's
# pomvella-cli is then the build tree's).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

make_work_folder
case "${1:-}" in
  --deb)
    deb=$2 generator=$3 cli=$4 ;;
  --make)
    [ -n "$(command -v dpkg-shlibdeps)" ] || skip "dpkg-shlibdeps (dpkg-dev) is not installed"
    mkdir "$work/dist"
    deb=$("$here/../../packaging/make-deb.sh" "$2" "$3" "$work/dist")
    generator=$4 cli=$2/pomvella-cli ;;
  *)
    echo "usage: check_deb.sh --deb PACKAGE SAMPLE_GENERATOR CLI | --make BIN_DIR VERSION SAMPLE_GENERATOR" >&2
    exit 2 ;;
esac

# Someone else than the folders' owner, so that permission bits hold.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  [ -n "$(command -v setpriv)" ] || skip "running as root without setpriv: cannot become another user"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/pomvella usr/bin/pomvella-editor usr/bin/pomvella-cli usr/share/applications/pomvella.desktop \
  usr/share/applications/pomvella-editor.desktop usr/share/man/man1/pomvella-editor.1.gz \
  usr/share/man/man1/pomvella-cli.1.gz usr/share/doc/pomvella/README.md usr/share/doc/pomvella/copyright \
  usr/share/icons/hicolor/32x32/apps/pomvella.png usr/share/icons/hicolor/256x256/apps/pomvella.png; do
  [ -f "$work/root/$file" ] || fail "the package lacks /$file"
done
chmod 0555 "$work/root/usr/bin"

make_game "$generator"
make_reference "$cli"
mkdir -p "$work/user/home"
make_host "$work/user"
[ ${#as_user[@]} -eq 0 ] || chown -R 65534:65534 "$work/user"

status=0
env -u XDG_CACHE_HOME HOME="$work/user/home" "${as_user[@]}" "$work/root/usr/bin/pomvella-cli" build \
  "$work/game/TH2Data.000" "$work/user/Ruvelle/Ruvelle.exe" --yes >"$work/out.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installed pomvella-cli build exited with $status: $(cat "$work/out.log")"

same_outputs "$work/user/Ruvelle/B"
same_crops "$work/user/home/.cache/pomvella"
[ -z "$(ls "$work/root/usr/bin" | grep -v '^pomvella\(-cli\|-editor\)\?$' || true)" ] || fail "files were left in usr/bin"
# The installed editor starts with a table and the archive and keeps running
# until it is stopped: its libraries load and both files open without a box.
"$work/root/usr/bin/pomvella-cli" table > "$work/table.toml"
status=0
env HOME="$work/user/home" QT_QPA_PLATFORM=offscreen timeout 5 "$work/root/usr/bin/pomvella-editor" \
  "$work/game/TH2Data.000" "$work/table.toml" >"$work/editor.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed pomvella-editor ended with $status before it was stopped: $(cat "$work/editor.log")"
"$work/root/usr/bin/pomvella-cli" --version | grep -qx "pomvella-cli $(dpkg-deb -f "$deb" Version)" ||
  fail "--version does not give the package's version"
echo "ok: $(basename "$deb"): installed pomvella-cli build as $(if [ ${#as_user[@]} -gt 0 ]; then echo nobody; else id -un; fi) succeeded; crops in ~/.cache/pomvella; outputs identical to the build tree's; pomvella-editor started"
