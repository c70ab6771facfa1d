# Shared by the tests of the tree checks, sourced after they set check, work,
# what and failed.
# expect STATUS PATTERN: runs the check on the tree and checks its exit status
# and, when given, that a line of its output contains the pattern.
expect() {
  "$check" "$work/tree" >"$work/out" 2>&1
  got=$?
  if [ "$got" != "$1" ]; then
    echo "FAIL ($what): exit status $got, expected $1"; cat "$work/out"; failed=1; return
  fi
  if [ -n "$2" ] && ! grep -qF -- "$2" "$work/out"; then
    echo "FAIL ($what): no line with '$2'"; cat "$work/out"; failed=1
  fi
}
