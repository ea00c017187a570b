#!/usr/bin/env bash
# Writes CHANGELOG.md as a Debian changelog (what the package's changelog.gz holds):
# each "## VERSION (YYYY-MM-DD)" entry becomes a stanza, its paragraphs and "- " items
# its "  * " lines, signed by the maintainer on the release's date.
# Usage: debian-changelog.sh CHANGELOG.md "NAME <MAIL>" > changelog
set -euo pipefail
in=$1
maintainer=$2
awk -v who="$maintainer" '
  function flush_item() {
    if (item != "") { print item; item = "" }
  }
  function close_entry() {
    flush_item()
    if (version != "") {
      cmd = "LC_ALL=C date -u -R -d " date
      cmd | getline when
      close(cmd)
      print ""
      print " -- " who "  " when
      version = ""
    }
  }
  /^## / {
    close_entry()
    if (match($0, /^## [0-9]+\.[0-9]+\.[0-9]+ \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/) == 0) {
      print "debian-changelog: not \"## VERSION (YYYY-MM-DD)\": " $0 > "/dev/stderr"
      exit 1
    }
    version = $2
    date = substr($3, 2, 10)
    if (entries++) print ""
    print "mergefall (" version ") unstable; urgency=medium"
    print ""
    next
  }
  version == "" { next }                          # the file s own heading and words
  /^[ \t]*$/ { flush_item(); next }
  /^- / { flush_item(); item = "  * " substr($0, 3); next }
  /^  / && item != "" { print item; item = "    " substr($0, 3); next }
  item != "" { print item; item = "    " $0; next }
  { item = "  * " $0 }
  END { close_entry() }
' "$in"
