#!/bin/sh
# tools/check_error_numbers on small trees. A clean tree, which writes error
# numbers by name in every way the check reads and holds bare numbers only
# where they are allowed (0, sub-codes, other variables and fields of tables,
# comments, strings, the list and the message table), passes. Each tree with
# one bare number in one of the places the check reads (tables of cases too)
# fails with a line naming the file, the line and the number; the fault trees
# are checked in one run of the check over all of them. --count counts per
# folder and exits 0; a tree without src/ gives exit status 2.
#   check_error_numbers_test.sh SOURCE_DIR
top=${1:?usage: check_error_numbers_test.sh SOURCE_DIR}
check="$top/tools/check_error_numbers"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
failed=0

clean() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/library/services" "$work/tree/src/library/flash" "$work/tree/tests/library/flash"
  cat >"$work/tree/src/library/services/message_numbers.h" <<'EOF'
#pragma once
namespace valmeko {
inline constexpr int kNoError = 0;
inline constexpr int kQualityOutOfRange = 19;
inline constexpr int kIterationNotConverged = 151;
inline constexpr int kFirstStoppingError = 100;
inline constexpr int kGenericWarningSubcode = 777;
}  // namespace valmeko
EOF
  cat >"$work/tree/src/library/services/message_table_states.cpp" <<'EOF'
constexpr MessageEntry kStateEntries[] = {{151, SubRule::kAny, 0, "[{TAG} error 151] Iteration failed to converge."}};
EOF
  cat >"$work/tree/src/library/flash/tp_flash.cpp" <<'EOF'
#include "library/services/message_numbers.h"
namespace valmeko {
// ERRSET(151, ...) in a comment and ierr == 151 in a string are no code.
/* ierr = 151; */
void TPFLSH(double q, int& ierr, std::string& herr) {
  int jerr = 3;  // a sub-code
  int count = 151;
  ierr = 0;
  if (q < 0.0) ERRSET(kQualityOutOfRange, jerr, "TP", "ierr = 151", q, 0.0, 0.0, ierr, herr);
  if (q > 1.0) ERRSET(-kQualityOutOfRange, 0, "TP", "", q, 0.0, 0.0, ierr, herr);
  ERRSET(kNoError, 5, "TP", "", 0.0, 0.0, 0.0, ierr, herr);
  ERRSET(ierr, ierr < 0 ? kGenericWarningSubcode : 2, "TP", "777", 0.0, 0.0, 0.0, ierr, herr);
  if (ierr >= kFirstStoppingError && ierr != kIterationNotConverged) return;
  if (ierr > 0 || ierr == 0 || 0 != ierr || count > 150) ierr = q > 2.0 ? kIterationNotConverged : 0;
  int ierr2 = std::max(ierr, count);
  if (ierr2 != 0 && w.jerr == 7) herr = "151";
}
}  // namespace valmeko
EOF
  cat >"$work/tree/tests/library/flash/error_checks.h" <<'EOF'
#pragma once
struct ErrorWant {
  double T;
  int want;
};
inline void ExpectError(const State& r, int want) { EXPECT_EQ(r.ierr, want); }
#define WANT(t, e) t, e, 1
EOF
  cat >"$work/tree/tests/library/flash/error_rows.h" <<'EOF'
#pragma once
#include "error_checks.h"
struct ErrorRow {
  double T;
  int ierr;
};
EOF
  cat >"$work/tree/tests/library/flash/tp_flash_test.cpp" <<'EOF'
#include "library/flash/error_rows.h"
struct Case {
  double T;
  int expected, count;
};
const Case kCases[] = {{300.0, kIterationNotConverged, 3}, {.T = 250.0, .expected = 0, .count = 151}};
const ErrorRow kErrorRows[] = {{300.0, -kQualityOutOfRange}, {250.0, 0}};
constexpr int kCounts[] = {2, 151};
void Check(const State& r, int want, int times) { EXPECT_EQ(r.ierr, want) << times; }
TEST(TpFlash, Table) {
  for (const Case& c : kCases) Check(TpFlash(c.T), c.expected, c.count);
  for (const int n : kCounts) EXPECT_EQ(count(ierr), n);
  for (const int want : {kIterationNotConverged, 0}) EXPECT_EQ(ierr, want);
}
TEST(TpFlash, Quality) {
  int ierr = kErrorNotSet;
  std::vector<int> v(3, 0);
  TPFLSH(1.5, ierr, herr);
  EXPECT_EQ(ierr, -kQualityOutOfRange) << "q 1.5";
  EXPECT_EQ(kIterationNotConverged, r.ierr);
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(count(ierr), 2);
}
EOF
}

# Puts one line into a routine of the clean tree's source (or test) and
# expects a report naming that line (the trees are checked together at the
# end).
fault() {
  what=$1 file=$2 line=$3 report=$4
  fresh
  printf 'void added(int& ierr, std::string& herr) {\n%s\n}\n' "$line" >>"$work/tree/$file"
  at=$(wc -l <"$work/tree/$file")
  at=$((at - 1))
  queued 1 "$file:$at: bare error number $report"
}

. "$(dirname "$0")/expect_check.sh"

what="a clean tree"
fresh
expect 0 ""

src=src/library/flash/tp_flash.cpp
tst=tests/library/flash/tp_flash_test.cpp
fault "ERRSET with a bare number" $src '  ERRSET(151, 0, "TP", "", 0.0, 0.0, 0.0, ierr, herr);' \
  "151 passed to ERRSET"
fault "ERRSET clearing with a bare 0" $src '  ERRSET(0, 0, "TP", "", 0.0, 0.0, 0.0, ierr, herr);' \
  "0 passed to ERRSET"
fault "ERRSET with a bare warning" $src '  ERRSET(-19, 0, "TP", "", 0.0, 0.0, 0.0, ierr, herr);' \
  "-19 passed to ERRSET"
fault "ERRSET with a bare number in a choice" $src \
  '  ERRSET(ierr > 0 ? kIterationNotConverged : 502, 0, "TP", "", 0.0, 0.0, 0.0, ierr, herr);' \
  "502 passed to ERRSET"
fault "ERRSET with a bare generic sub-code" $src \
  '  ERRSET(-kQualityOutOfRange, 777, "TP", "", 0.0, 0.0, 0.0, ierr, herr);' \
  "777 passed to ERRSET as its sub-code"
fault "ERRSET with a bare generic sub-code in a choice" $src \
  '  ERRSET(ierr, ierr < 0 ? kGenericWarningSubcode : 888, "TP", "", 0.0, 0.0, 0.0, ierr, herr);' \
  "888 passed to ERRSET as its sub-code"
fault "a threshold" $src '  if (ierr >= 100) return;' "100 compared with ierr"
fault "a number before the variable" $src '  if (141 == ierr) return;' "141 compared with ierr"
fault "a comparison through abs() and a member" $src '  if (std::abs(w.ierr_i) < 700) return;' \
  "700 compared with ierr_i"
fault "an assignment" $src '  ierr = 224;' "224 assigned to ierr"
fault "an assigned warning" $src '  int given_ierr = -238;' "-238 assigned to given_ierr"
fault "an assignment in a choice" $src '  ierr = herr.empty() ? 0 : 999;' "999 assigned to ierr"
fault "a short error name" $src '  if (err1 >= 100) return;' "100 compared with err1"
fault "an expected value after the variable" $tst '  EXPECT_EQ(ierr, 151);' "151 expected beside ierr"
fault "an expected value beside a call's result" $tst '  EXPECT_EQ(TdFlash(300.0, -1.0, z).ierr, 143);' \
  "143 expected beside ierr"
fault "an expected value before the variable" $tst '  ASSERT_EQ(-19, r.ierr) << "why";' \
  "-19 expected beside ierr"

# Puts the lines of standard input at the end of the clean tree's file and
# expects a report naming the line marked "// here".
fault_lines() {
  what=$1 file=$2 report=$3
  fresh
  cat >>"$work/tree/$file"
  at=$(grep -n '// here' "$work/tree/$file" | cut -d: -f1)
  queued 1 "$file:$at: bare error number $report"
}

fault "an error number in a row of a table" $tst \
  '  struct Row { double T; int ierr; }; const Row rows[] = {{300.0, 151}};' "151 in a row of Row (field ierr)"
fault "an error number in a designated initializer" $tst '  const Case c{.T = 300.0, .expected = -19};' \
  "-19 in a row of Case (field expected)"
fault "an error number in a row compared with an error" $tst \
  '  struct Row { double T; int want; }; const Row rows[] = {{300.0, 224}}; if (rows[0].want != ierr) return;' \
  "224 in a row of Row (field want)"
fault "an error number in a row assigned to an error" $tst \
  '  struct Row { int code; }; const Row rows[] = {{2}}; ierr = rows[0].code;' "2 in a row of Row (field code)"
fault "an error number in a row passed to a helper" $tst '  const Case c = {300.0, 141, 1};' \
  "141 in a row of Case (field expected)"
fault "a 0 in a row passed to ERRSET" $src \
  '  const struct { int n; } rows[] = {{0}}; ERRSET(rows[0].n, 0, "TP", "", 0.0, 0.0, 0.0, ierr, herr);' \
  "0 in a row of a table (field n)"
fault "a generic sub-code in a row passed to ERRSET" $src \
  '  struct Row { int n, sub; }; const Row r{kIterationNotConverged, 888}; ERRSET(r.n, r.sub, "T", "", 0.0, 0.0, 0.0, ierr, herr);' \
  "888 in a row of Row (field sub) as ERRSET's sub-code"
fault "an error number in the list of a loop" $tst \
  '  for (const int want : {kIterationNotConverged, 224}) EXPECT_EQ(ierr, want);' "224 in the list of a loop on want"
fault "an error number in an array a loop runs over" $tst \
  '  constexpr int kWanted[] = {-19}; for (const int want : kWanted) EXPECT_EQ(ierr, want);' \
  "-19 in the list of a loop on want"
fault "an error number in a row of a fixture header's struct" $tst '  const ErrorRow row{300.0, 151};' \
  "151 in a row of ErrorRow (field ierr)"
fault_lines "an error number in a row built by a macro" $tst "151 in a row of Case (field expected)" <<'EOF'
#define LOW(t, e) t, e, 1
const Case kLow[] = {
    {LOW(200.0, 151)},  // here
};
EOF

fault "an error number in a row of a struct of a header's header" $tst '  const ErrorWant w{300.0, 151};' \
  "151 in a row of ErrorWant (field want)"
fault "an error number handed to a header's helper" $tst '  ExpectError(r, 224);' \
  "224 passed to ExpectError (argument 2)"
fault "an error number handed to a helper of the file" $tst '  Check(TpFlash(300.0), -19, 1);' \
  "-19 passed to Check (argument 2)"
fault "an error number in a row built by a header's macro" $tst '  const Case c{WANT(300.0, 151)};' \
  "151 in a row of Case (field expected)"
fault "an error number given to a local of another name" $tst '  const int want = 224; EXPECT_EQ(r.ierr, want);' \
  "224 given to want"
fault "an error number returned and stored as an error" $src \
  '  auto validate = [](double t) { return t < 0.0 ? 224 : kNoError; }; ierr = validate(1.0);' "224 returned by validate"
fault_lines "an error number behind an object-like macro" $src "151 given to NOT_CONVERGED" <<'EOF'
#define NOT_CONVERGED 151  // here
void g(int& ierr) { if (ierr == NOT_CONVERGED) return; }
EOF

what="the message table and the list are exempt"
fresh
printf 'int ierr = 151;\n' >>"$work/tree/src/library/services/message_table_states.cpp"
printf 'inline constexpr bool Stops(int ierr) { return ierr >= 100; }\n' \
  >>"$work/tree/src/library/services/message_numbers.h"
queued 0 ""

what="a count per folder"
fresh
printf 'void f(int& ierr) { ierr = 151; if (ierr > 200) return; }\n' >>"$work/tree/$src"
printf 'TEST(A, B) { EXPECT_EQ(ierr, 224); }\n' >>"$work/tree/$tst"
"$check" --count "$work/tree" >"$work/out" 2>&1
got=$?
if [ "$got" != 0 ] || ! grep -qE '^ +2  src/library/flash$' "$work/out" ||
  ! grep -qE '^ +1  tests/library/flash$' "$work/out" || ! grep -qE '^ +3  total$' "$work/out"; then
  echo "FAIL ($what): exit status $got"; cat "$work/out"; failed=1
fi

what="a tree without src/"
mkdir -p "$work/empty"
"$check" "$work/empty" >"$work/out" 2>&1
[ $? = 2 ] || { echo "FAIL ($what): exit status is not 2"; failed=1; }

# Routines and macros of other files: a routine declared in a header that
# the caller includes and defined in a source beside it, a macro of a header.
# fault_files WHAT REPORT: the clean tree with the files of standard input
# (write_files) expects a report naming the line marked "// here".
fault_files() {
  what=$1 report=$2
  fresh
  write_files
  queued 1 "$(marked_line): bare error number $report"
}

reports_header='=== src/library/flash/flash_reports.h
#pragma once
void Report(int code, int& ierr, std::string& herr);
void Load(int mode, int& ierr);
int Validate(double t);'
reports_source='=== src/library/flash/flash_reports.cpp
#include "library/flash/flash_reports.h"
void Report(int code, int& ierr, std::string& herr) { ERRSET(code, 0, "TP", "", 0.0, 0.0, 0.0, ierr, herr); }
void Load(int mode, int& ierr) {
  int caller_ierr = mode == 0 ? 0 : ierr;
  const int tries = ierr > 0 ? 2 : 1;
  ierr = caller_ierr + tries;
}'
fault_files "an error number handed to a routine of another file" "151 passed to Report (argument 1)" <<EOF
$reports_header
$reports_source
=== src/library/flash/ph_flash.cpp
#include "library/flash/flash_reports.h"
void PHFLSH(int& ierr, std::string& herr) {
  Report(151, ierr, herr);  // here
}
EOF
fault_files "an error number returned by a routine of another file" "224 returned by Validate" <<EOF
$reports_header
$reports_source
int Validate(double t) {
  return t < 0.0 ? 224 : kNoError;  // here
}
=== src/library/flash/ph_flash.cpp
#include "library/flash/flash_reports.h"
void PHFLSH(double t, int& ierr) { ierr = Validate(t); }
EOF
fault_files "an error number behind a header's object-like macro" "151 given to NOT_CONVERGED" <<'EOF'
=== src/library/flash/flash_codes.h
#pragma once
#define NOT_CONVERGED 151  // here
=== src/library/flash/ph_flash.cpp
#include "library/flash/flash_codes.h"
void PHFLSH(int& ierr) { if (ierr == NOT_CONVERGED) return; }
EOF

what="a mode and a count chosen beside an error variable, handed to a routine of another file, are no error numbers"
fresh
write_files <<EOF
$reports_header
$reports_source
int Validate(double t) { return t < 0.0 ? kIterationNotConverged : kNoError; }
=== src/library/flash/flash_codes.h
#pragma once
#define NOT_CONVERGED kIterationNotConverged
=== src/library/flash/ph_flash.cpp
#include "library/flash/flash_codes.h"
#include "library/flash/flash_reports.h"
void PHFLSH(double t, int& ierr, std::string& herr) {
  Load(2, ierr);
  Report(kIterationNotConverged, ierr, herr);
  ierr = Validate(t);
  if (ierr == NOT_CONVERGED) return;
}
EOF
queued 0 ""

expect_queued
exit $failed
