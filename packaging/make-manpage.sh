#!/usr/bin/env bash
# Writes the manual page of pomvella-cli, made from its --help and --version.
#   packaging/make-manpage.sh POMVELLA_CLI > pomvella-cli.1
# The help's shape: "usage:" lines, a paragraph, then sections whose heading
# ends in ':' at the start of a line; under a heading, a line indented by two
# spaces starts an entry (its term, or term and text parted by two spaces)
# and lines indented by six are the entry's text.
set -euo pipefail
cli=$1
version=$("$cli" --version | awk '{ print $2 }')
"$cli" --help | awk -v version="$version" '
function roff(text) {
  gsub(/\\/, "\\e", text)
  gsub(/-/, "\\-", text)
  if (text ~ /^[.'"'"']/) text = "\\&" text
  return text
}
BEGIN {
  print ".TH POMVELLA\\-CLI 1 \"\" \"Pomvella " version "\" \"User Commands\""
  print ".SH NAME"
  print "pomvella\\-cli \\- the Pomvella conversion and archive tools without a window"
  section = "synopsis"
  print ".SH SYNOPSIS"
}
/^usage: / { sub(/^usage: /, ""); print ".B " roff($0); print ".br"; next }
/^       pomvella-cli/ { sub(/^ +/, ""); print ".B " roff($0); next }
/^$/ { if (section == "synopsis") { section = "description"; print ".SH DESCRIPTION" } else print ".PP"; next }
/^[^ ].*:$/ { sub(/:$/, ""); section = $0; print ".SH " roff(toupper($0)); skip_pp = 1; next }
/^      / { sub(/^ +/, ""); print roff($0); next }
/^  / {
  sub(/^  /, "")
  print ".TP"
  split_at = index($0, "  ")
  if (split_at > 0) {
    print ".B " roff(substr($0, 1, split_at - 1))
    rest = substr($0, split_at); sub(/^ +/, "", rest)
    print roff(rest)
  } else {
    print ".B " roff($0)
  }
  next
}
{ print roff($0) }
END {
  print ".SH SEE ALSO"
  print ".BR pomvella (1)"
}'
