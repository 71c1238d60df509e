#!/usr/bin/env bash
# End-to-end checks of wreckpark-cfgtool: the cipher both ways, check on good and broken
# documents, and the exit status of every failure.
# Usage: cfgtool_test.sh CFGTOOL PACKAGED_DATA_XML
set -uo pipefail
tool=$1
packaged=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDERR-PATTERN -- command...: runs it, checks the exit status and standard error
# (the pattern "empty": nothing on standard error).
expect() {
  local status=$1 pattern=$2
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local actual=$?
  [ "$actual" -eq "$status" ] || fail "$* exited $actual, expected $status: $(cat "$work/err")"
  if [ "$pattern" = empty ]; then
    [ -s "$work/err" ] && fail "$*: unexpected standard error: $(cat "$work/err")"
    return 0
  fi
  grep -qE -- "$pattern" "$work/err" || fail "$*: standard error lacks /$pattern/: $(cat "$work/err")"
}

# The cipher round trip keeps the text byte for byte, and two encryptions differ.
printf '<Config>\n  <ADDIDs AO_N="Ünïcode 游戏"/>\n</Config>\n' >"$work/plain.xml"
"$tool" encrypt <"$work/plain.xml" >"$work/a.txt" || fail "encrypt"
"$tool" encrypt <"$work/plain.xml" >"$work/b.txt" || fail "encrypt again"
cmp -s "$work/a.txt" "$work/b.txt" && fail "two encryptions are equal"
"$tool" decrypt <"$work/a.txt" | cmp -s - "$work/plain.xml" || fail "decrypt does not give the text back"
"$tool" --passphrase other encrypt <"$work/plain.xml" >"$work/other.txt" || fail "encrypt with --passphrase"
"$tool" decrypt --passphrase other <"$work/other.txt" | cmp -s - "$work/plain.xml" || fail "decrypt with --passphrase"

# The packaged document is clean.
expect 0 empty -- "$tool" check "$packaged"
grep -qx 'checkAdmob = false' "$work/out" || fail "check of the packaged document: no checkAdmob line"
grep -q '^adorder = 0 0 ' "$work/out" || fail "check of the packaged document: no ad-order table"

# An account document: only its ad orders, promotion links and CheckAdIcon are read.
printf '<C><ADDIDs FbInter_ID="x" Inster_GPAdOrder="fb, unity" PakgeA="http://h/com.a.png" CheckAdIcon="true"/></C>' |
  "$tool" encrypt >"$work/account.txt"
expect 1 'error: ADDIDs element 1: FbInter_ID is not read from an account document' -- "$tool" check "$work/account.txt" --kind account
grep -q 'network token " unity" has blanks around it' "$work/err" || fail "blank token not reported"
[ "$(head -n 1 "$work/out")" = "Inster_AdOrder = admob,unity,fb,adcolony" ] || fail "account check starts with: $(head -n 1 "$work/out")"
grep -qx 'iconlist = http://h/com.a.png' "$work/out" || fail "account check: no icon list"
grep -q '^FB_InterId' "$work/out" && fail "account check prints an identifier it does not read"

# Every failure: a message and a non-zero status.
expect 1 'cannot be decrypted' -- "$tool" check "$work/other.txt"
expect 1 'cannot open' -- "$tool" check "$work/missing.txt"
printf 'not base64 at all!' >"$work/garbage.txt"
expect 1 'error: cannot decrypt' -- "$tool" decrypt <"$work/garbage.txt"
printf '<C><ADDIDs' | "$tool" encrypt >"$work/broken.txt"
expect 1 'XML error at line 1' -- "$tool" check "$work/broken.txt"
printf '<C>\n<ADDIDs AO_N="a&bogus;b"/></C>' | "$tool" encrypt >"$work/entity.txt"
expect 1 'XML error at line 2, column 1: undefined entity in an attribute of <ADDIDs>' -- "$tool" check "$work/entity.txt"
printf '\xff\xfe' >"$work/binary.txt"
expect 1 'error: cannot encrypt' -- "$tool" encrypt <"$work/binary.txt"
expect 105 'not in \{local,account,global\}' -- "$tool" check "$packaged" --kind remote
"$tool" >/dev/null 2>&1 && fail "no subcommand succeeded"

[ "$failures" -eq 0 ] && echo "cfgtool: all checks passed"
exit $((failures > 0))
