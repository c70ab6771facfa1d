#!/bin/sh
# The record comparison of tools/compare_builds on the hand-made records of
# tests/data/compare_builds: a moved value and a changed error code fail it,
# differences inside the tolerances (given as options) do not, and a call
# missing from one build fails it.
#   compare_builds_test.sh SOURCE_DIR
top=${1:?usage: compare_builds_test.sh SOURCE_DIR}
compare="$top/tools/compare_builds"
data="$top/tests/data/compare_builds"
out=$(mktemp) || exit 2
trap 'rm -f "$out" "$out.rec"' EXIT
failed=0

# expect STATUS PATTERN... -- ARGS: runs the comparer with ARGS and checks its
# exit status and that each pattern is a line of its output.
expect() {
  status=$1; shift
  patterns=""
  while [ "$1" != "--" ]; do patterns="$patterns
$1"; shift; done
  shift
  "$compare" "$@" >"$out" 2>&1
  got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL: compare_builds $*: exit status $got, expected $status"; cat "$out"; failed=1; return
  fi
  echo "$patterns" | while IFS= read -r pattern; do
    [ -z "$pattern" ] && continue
    grep -qxF -- "$pattern" "$out" || { echo "FAIL: compare_builds $*: no line '$pattern'"; cat "$out"; exit 1; }
  done || failed=1
}

expect 1 "  identical: 3 (of which 1 with the same error code)" "  within tolerance: 1" "  moved: 2" \
  "  error code changed: 1" "  THFLSH R134A (250, 13858.31142) kr 2 seed 1: ierr -239 -> 0" \
  -- --records "$data/before.rec" "$data/after.rec"
grep -q "^  TQFLSH R410A (280, 0.5) seed 7 ierr 0: x1 " "$out" || { echo "FAIL: the moved x1 is not listed"; failed=1; }
grep -q "^  PSFLSH R134A (10, 198.2605432) seed 0 ierr 0: h " "$out" || { echo "FAIL: the moved h is not listed"; failed=1; }

# Wider tolerances take the moved values in; the changed code still fails.
expect 1 "  within tolerance: 3" "  moved: 0" "  error code changed: 1" \
  -- --tol-h 1e-3 --tol-x 1e-5 --records "$data/before.rec" "$data/after.rec"

# A record compared with itself.
expect 0 "  identical: 7 (of which 1 with the same error code)" "  moved: 0" "  error code changed: 0" \
  -- --records "$data/before.rec" "$data/before.rec"

# A call that one build did not make.
grep -v "^R410A" "$data/before.rec" >"$out.rec"
expect 1 "  only in one build: 1 before, 0 after" -- --records "$data/before.rec" "$out.rec"

exit $failed
