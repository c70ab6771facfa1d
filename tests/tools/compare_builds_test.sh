#!/bin/sh
# The record comparison of tools/compare_builds on the hand-made records of
# tests/data/compare_builds: a moved value and a changed error code fail it,
# differences inside the tolerances (given as options) do not, and a call
# missing from one build fails it; one state on a saturation boundary labelled
# two ways does not. With a build, the replay of calls: a changed call whose
# inputs differ is explained when the other build, given them, answers alike.
#   compare_builds_test.sh SOURCE_DIR [BUILD_DIR]
top=${1:?usage: compare_builds_test.sh SOURCE_DIR [BUILD_DIR]}
build=$2
compare="$top/tools/compare_builds"
data="$top/tests/data/compare_builds"
out=$(mktemp) || exit 2
trap 'rm -f "$out" "$out".*' EXIT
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

# The same bulk state on the R404A dew and bubble lines, reported as the
# saturated phase by one build and as the single phase by the other.
expect 0 "  moved: 2" "  error code changed: 1" \
  "  one boundary state labelled two ways (same bulk state, q at the same end): 3" "  not explained: 0" \
  -- --records "$data/boundary_before.rec" "$data/boundary_after.rec"
# q at the other end is another state.
sed '/THFLSH/s/ 1 35888.054225825625 154/ 0 35888.054225825625 154/' "$data/boundary_after.rec" >"$out.rec"
expect 1 "  one boundary state labelled two ways (same bulk state, q at the same end): 2" "  not explained: 1" \
  -- --records "$data/boundary_before.rec" "$out.rec"

if [ -n "$build" ]; then
  sweep="$build/tools/consistency_sweep"
  # A call read back from its replay record; a line that cannot be read is
  # named with its file and line.
  printf '# calls\nR134A TPFLSH 1 250 1000.0000001\n' >"$out.calls"
  "$sweep" --folder "$top/data/fluids" --replay "$out.calls" --record "$out.after" >"$out" 2>&1 || {
    echo "FAIL: the replay failed"; cat "$out"; failed=1; }
  grep -q "^R134A 2 TPFLSH 1 250 1000.0000001 0 250 " "$out.after" || {
    echo "FAIL: no replayed call"; cat "$out.after"; failed=1; }
  printf 'R134A TPFLSH 1 250\n' >"$out.bad"
  "$sweep" --replay "$out.bad" --record "$out.rep" >"$out" 2>&1
  [ $? = 2 ] && grep -q "$out.bad:1: expected" "$out" || { echo "FAIL: a short replay line"; cat "$out"; failed=1; }

  # Another code at other inputs is explained by the replay; at the same inputs it is not.
  awk '!/^#/ { $5 = 1000; $7 = 1 } { print }' "$out.after" >"$out.before"
  expect 0 "  error code changed: 1" \
    "  explained by the replay (the other build, given this call's inputs alone, answers alike): 1" \
    -- --replay-builds "$build" "$build" --records "$out.before" "$out.after"
  awk '!/^#/ { $7 = 1 } { print }' "$out.after" >"$out.before"
  expect 1 "  explained by the replay (the other build, given this call's inputs alone, answers alike): 0" \
    "  not explained: 1" -- --replay-builds "$build" "$build" --records "$out.before" "$out.after"
fi

exit $failed
