#!/usr/bin/env bash
# pomvella-cli --help and --version, and the manual page made from them:
# the help names every command with the very usage line that a wrong use of
# it prints, the version is the project's, the page formats without a
# warning and carries every usage line too.
#   check_help.sh POMVELLA_CLI VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
cli=$1 version=$2

[ "$("$cli" --version)" = "pomvella-cli $version" ] || fail "--version says '$("$cli" --version)', not pomvella-cli $version"
help=$("$cli" --help)
for alias in -h help; do
  [ "$("$cli" "$alias")" = "$help" ] || fail "$alias does not print the help"
done
make_work_folder
status=0
"$cli" >"$work/no-command.out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "no command exits with $status, not 2"
[ "$(cat "$work/no-command.out")" = "$help" ] || fail "no command does not print the help on standard error"
status=0
"$cli" frobnicate >"$work/unknown.out" 2>"$work/unknown.err" || status=$?
[ "$status" -eq 2 ] && [ ! -s "$work/unknown.out" ] && [ "$(cat "$work/unknown.err")" = "pomvella-cli: unknown command 'frobnicate'"$'\n'"$help" ] ||
  fail "an unknown command exits with $status, not 2 with the help on standard error"
# A table writes a crop file for each entry it uses, not only the built-in four.
grep -qF 'ENTRY.bmp for each entry the table uses' <<<"$help" || fail "the help's files leave out a table's crop files"

"$here/../../packaging/make-manpage.sh" "$cli" > "$work/pomvella-cli.1"
if [ -n "$(command -v man)" ]; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/pomvella-cli.1" 2>&1 >"$work/page.txt" || true)
  [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
  page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$work/pomvella-cli.1" 2>"$work/man.log" | sed 's/\x08.//g; s/‐/-/g')
else
  page=$(cat "$work/pomvella-cli.1")
  echo "note: man is not installed; the page's text is checked unformatted"
fi

commands=$(printf '%s\n' "$help" | sed -n '/^commands:$/,/^$/s/^  \([a-z][a-z]*\)\( .*\)\{0,1\}$/\1/p')
[ "$(echo $commands)" = "build list extract scale quantize table sheet" ] ||
  fail "the help lists the commands: $(echo $commands)"
for command in $commands; do
  # Wrong use: no arguments, or one for table, which takes none.
  extra=()
  [ "$command" != table ] || extra=(extra)
  usage=$("$cli" "$command" "${extra[@]}" 2>&1 >"$work/usage.out" || true)
  usage=${usage#usage: pomvella-cli }
  # Here-strings, not a pipe: grep -q stops at the first match, and a writer
  # still writing then dies of SIGPIPE, which pipefail turns into a failure.
  grep -qxF "  $usage" <<<"$help" || fail "the help lacks '$usage'"
  grep -qF "$usage" <<<"$page" || fail "the manual page lacks '$usage'"
done
echo "ok: --help lists ${commands//$'\n'/, } with their usage lines; --version $version; the manual page is clean"
