# Shared by the tests of the tree checks, sourced after they set check, work,
# what and failed (and define clean, which writes the clean tree to $work/tree).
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

# fresh: the clean tree in $work/tree again (clean() runs once, then its tree
# is copied).
fresh() {
  if [ ! -d "$work/clean" ]; then
    clean
    cp -R "$work/tree" "$work/clean"
  fi
  rm -rf "$work/tree"
  cp -R "$work/clean" "$work/tree"
}

# queued STATUS PATTERN: keeps the tree for expect_queued, which runs the check
# once over all the trees kept: a tree expected to fail (1) must have a report,
# one with the pattern when given; one expected to pass (0) none.
queued_count=0
queued() {
  queued_count=$((queued_count + 1))
  mv "$work/tree" "$work/q$queued_count"
  printf '%s\t%s\t%s\n' "$1" "$what" "$2" >>"$work/queue"
}

expect_queued() {
  [ "$queued_count" -gt 0 ] || return
  trees=$(i=1; while [ "$i" -le "$queued_count" ]; do printf '%s ' "$work/q$i"; i=$((i + 1)); done)
  # shellcheck disable=SC2086 # the trees are words
  "$check" $trees >"$work/out" 2>&1
  got=$?
  want=$(cut -f1 "$work/queue" | sort -r | head -n 1)
  if [ "$got" != "$want" ]; then
    echo "FAIL (the queued trees): exit status $got, expected $want"; cat "$work/out"; failed=1
  fi
  if grep -v -F "$work/q" "$work/out" | grep -v -q ': use the names'; then
    echo "FAIL (the queued trees): a line of no tree"; cat "$work/out"; failed=1
  fi
  i=0
  tab=$(printf '\t')
  while IFS=$tab read -r status what pattern; do
    i=$((i + 1))
    grep -F -- "$work/q$i/" "$work/out" >"$work/mine"
    if [ "$status" = 0 ] && [ -s "$work/mine" ]; then
      echo "FAIL ($what): a report, expected none"; cat "$work/mine"; failed=1
    elif [ "$status" = 1 ] && ! grep -qF -- "$work/q$i/$pattern" "$work/mine"; then
      echo "FAIL ($what): no line with '$pattern'"; cat "$work/mine"; failed=1
    fi
  done <"$work/queue"
}

# write_files: writes the files of standard input into the tree, each after
# a line "=== PATH" (PATH below the tree; a file there is written over).
write_files() {
  awk -v root="$work/tree" '
    /^=== / { if (f) close(f); f = root "/" $2; d = f; sub(/\/[^\/]*$/, "", d); system("mkdir -p \"" d "\""); next }
    { print > f }'
}

# marked_line: PATH:LINE of the line of the tree marked "// here".
marked_line() {
  grep -rn '// here' "$work/tree" | head -n 1 | cut -d: -f1,2 | sed "s|^$work/tree/||"
}
