# Shared by the installed-package checks: a sample game and host, a reference
# run of the build tree's pomvella-cli, and comparisons. Sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

# A temporary folder that any user can reach, removed at exit.
make_work_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/pomvella-install.XXXXXX")
  chmod 0755 "$work"
  trap 'before_removal; chmod -R u+w "$work"; rm -rf "$work"' EXIT
}
# What a check stops before its folder goes (a Wine server, a screen); a check
# that starts them defines it again.
before_removal() { :; }

# The sample archive in $work/game and a stand-in host in $1/Ruvelle.
make_game() {
  local generator=$1
  mkdir -p "$work/game"
  "$generator" --seed 2024 --records 40 --out "$work/game/TH2Data.000" >"$work/game.log"
}

make_host() {
  mkdir -p "$1/Ruvelle"
  printf 'stand-in host\n' > "$1/Ruvelle/Ruvelle.exe"
}

# The outputs of the build tree's own pomvella-cli, in $work/reference.
make_reference() {
  local cli=$1
  mkdir -p "$work/reference/bin"
  cp "$cli" "$work/reference/bin/pomvella-cli"
  make_host "$work/reference"
  "$work/reference/bin/pomvella-cli" build "$work/game/TH2Data.000" "$work/reference/Ruvelle/Ruvelle.exe" --yes \
    >"$work/reference.out" 2>"$work/reference.log" || fail "the reference run failed: $(cat "$work/reference.log")"
}

readonly CROPS="C00200120.BM2.bmp C00210020.BM2.bmp C00210071.BM2.bmp C00210130.BM2.bmp"
readonly OUTPUTS="000.NAD 001.BMP 002.BMP 003.BMP"

# Every output in folder $1 byte for byte the reference's, and nothing else.
same_outputs() {
  local folder=$1 name
  [ "$(ls "$folder" | tr '\n' ' ')" = "$OUTPUTS " ] || fail "$folder holds: $(ls "$folder" | tr '\n' ' ')"
  for name in $OUTPUTS; do
    cmp -s "$folder/$name" "$work/reference/Ruvelle/B/$name" || fail "$folder/$name differs from the build tree's"
  done
}

same_crops() {
  local folder=$1 name
  for name in $CROPS; do
    cmp -s "$folder/$name" "$work/reference/bin/$name" || fail "crop $name in $folder missing or different"
  done
}
