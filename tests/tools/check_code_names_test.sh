#!/bin/sh
# tools/check_code_names on small trees. A clean tree, which writes the codes of
# each family by name in every way the check reads and holds bare numbers only
# where they are allowed (the file of the names, a pass of the library, a
# table of cases, comments, strings), passes. Tables read include rows of a
# struct from a header, rows built by a macro, fields handed on through a
# helper's parameter and arrays a loop runs over. Each tree with one bare code in
# one of the places the check reads fails with a line naming the file, the
# line, the family and the number; the fault trees are checked in one run of
# the check over all of them. Codes that leave a routine through a reference
# argument are followed both ways. --count counts per family and exits 0; a tree
# without src/ gives exit status 2.
#   check_code_names_test.sh SOURCE_DIR
top=${1:?usage: check_code_names_test.sh SOURCE_DIR}
check="$top/tools/check_code_names"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
failed=0

clean() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/sim_services" "$work/tree/src/coil" "$work/tree/src/library/flash" \
    "$work/tree/src/library/mixture" "$work/tree/src/library/setup" "$work/tree/src/library/saturation" \
    "$work/tree/src/library/properties" "$work/tree/tests/driver" "$work/tree/tests/library/saturation" \
    "$work/tree/src/correlations" "$work/tree/src/props/access" "$work/tree/tests/library/setup" \
    "$work/tree/src/library/interface" "$work/tree/src/library/eos"
  cat >"$work/tree/src/sim_services/driver_blocks.h" <<'EOF'
#pragma once
inline constexpr int kCorrTraviss = 1;
inline constexpr int kCorrShah = 2;
inline constexpr int kCorrFlowPattern = 3;
struct CoilOpt { int ICORR = 2; };
inline bool valid(int icorr) { return icorr >= 1 && icorr <= 3; }
EOF
  cat >"$work/tree/src/coil/coil_passes.h" <<'EOF'
#pragma once
inline constexpr int kMaxPasses = 20;
inline constexpr int kLastUnsettledPass = 12;
inline bool settled(int pass) { return pass > 12; }
EOF
  cat >"$work/tree/src/coil/two_phase_section.cpp" <<'EOF'
// switch (COILOPT.ICORR) { case 1: } and pass == 19 in a comment are no code.
double coefficient(int pass, double spread) {
  const char* note = "ICORR == 3";
  switch (COILOPT.ICORR) {
    case kCorrTraviss: return 1.0;
    case kCorrFlowPattern: return pass > kLastUnsettledPass ? 3.0 : 0.0;
    default: return spread < 0.5 ? 2.0 : 0.0;
  }
}
void passes() {
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    switch (pass) { case 4: break; }
    if (COILOPT.ICORR != kCorrShah && spread[pass - 1] < 1.0) return;
  }
}
EOF
  cat >"$work/tree/src/library/flash/hs_flash.cpp" <<'EOF'
void HSFLSH() {
  for (int pass = 1; pass <= 25; ++pass) {
    if (pass == 1) continue;
  }
  const int id = FLDCONST.ifluidid[u(k)];
  if (id == kFluidWater || FLDCONST.ifluidid[static_cast<std::size_t>(k)] != kFluidHeavyWater) return;
  switch (FLDCONST.ifluidid[u(k)]) { case kFluidNitrogen: break; }
  int fluid_id = 0;
  if (q > 1.0 && q < kQualitySupercritical && LIBFLAGS.imixmodel == kModelPr) w.q = 0.5;
  SATGUESS(kph, kGuessGivenT, kGuessUsual, 0, z);
  SATP(p, z, bubble ? kPhaseLiquid : kPhaseVapour, t, dl, dv, x, y, ierr, herr);
  if (FLDCONST.nc >= 2 && nc < kMaxComponents) w.kph = kPhaseNotGiven;
  QITER2(t, p, q, d, kLetterQuality, dl, dv, ierr, herr);
  if (icode == kLetterEnthalpy || iprop == 0) root_find({.property = kLetterEntropy, .target = s}, z, t, d, herr);
  SATTP(t, p, z, bubble ? kBubbleAtT : kDewAtT, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
  SATCACHE(kSatCacheStore, 0, kDewAtP, t, p, d, dl, dv, q, x, y, z, 0, found);
  if (pb.mode == kSplitAtTP || mode == 3 || kind <= 2) return;
  AQFLSH(t, p, q, z, given_t ? kQualityGivenT : kQualityGivenP, kQualityMolar, d, dl, dv, x, y, e, h, s, cv, cp, w, qm, ierr, herr);
  if (a.kq == kQualityMass || ksat != kSatBoundsSupplied) w.ksat = kSatBoundsComputed;
  ABFL2("PQ", p, q, z, kQualityMass, kSatBoundsComputed, tb, td, pb, pd, dlb, dvd, yb, xd, t, p, dl, dv, x, y, q, ierr, herr);
  if (iFlag == -1 || iFlag == kQualityGivenP) return;
  if (w.kr != kHigherRoot) THFLSH(t, h, z, bubble ? kLowerRoot : kHigherRoot, p, d, dl, dv, x, y, q, e, s, cv, cp, w, ierr, herr);
  if (w.mode != kGivenTD) TPDFLSH(t, p, d, z, given_t ? kGivenTD : kGivenPD, dl, dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
  if (kguess == kStartValuesGiven) TPRHO(t, p, z, kPhaseLiquid, kNoStartValues, d, ierr, herr);
  PHSPL2(kPhaseSplitEstimate, 1, q, z, xdew, ybub, x, y);
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, xh, fh, x, 0, count, neg, pos);
  FeedHistory(st, first ? iterpred::kRecord : iterpred::kPredict, t, f, it);
  if (iflag == 1) RDXHMX(kReducingValues, 0, 0, x, tred, dred, ierr, herr);
  w.twophp_flag = energy ? kBulkPlain : kBulkDensity;
  TWOPHP(w.twophp_flag, ierr, q, t, p, d, dl, dv, z, x, y, qm, e, h, s, cv, cp, w);
  const bool energy = FLASHFLAGS.energy == kCaloricEnergy;
  if (energy == 1) SATHMAX(z, kCaloricEnthalpy, vmax, t, d, ierr, herr);
  SwitchGuard caloric(FLASHFLAGS.energy, energy ? kCaloricEnergy : kCaloricEnthalpy, kCaloricEnthalpy);
  SwitchGuard fallback(FLASHFLAGS.satfallback, 1);
  SATGV(t, p, z, 0.0, d, kIterateOnPressure, kDensityGiven, kSplineStart, dl, dv, x, y, ierr, herr);
  for (const int kph : {kPhaseLiquid, kPhaseVapour}) SATT(t, z, kph, p, dl, dv, x, y, ierr, herr);
  for (const int n : {1, 2}) SATT(t, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, t, d, z, dtest, ierr, herr);
  SATH(h, z, kPhaseNotGiven, n, k1, t1, p1, d1, k2, t2, p2, d2, ierr, herr);
  ALLPROPS(names, -kUnitsMassSi, kMoleFractions, kListFirstUnit, t, d, z, out, units, dims, ierr, herr);
  HSEBOUND(kBoundsBubbleSide, kr, t, tmax, b, z, kLetterEntropy, dlo, dhi);
  SETREF("DEF", kReferencePure, x, 0.0, 0.0, 0.0, 0.0, ierr, herr);
  if (LIBFLAGS.refoption <= kReferenceNone) CRITLMIX(kTriplePointValues, z, tc, pc, dc, ierr, herr);
  RESETL(kResetCaches);
  SATLOWREF(kLowReferenceReduced, 0, z, t, p, dl, dv, ierr, herr);
}
EOF
  cat >"$work/tree/src/coil/air_side.cpp" <<'EOF'
void air_side(bool glide) {
  EPSNTU(glide ? kCrossFlowOneMixed : kConstantTemperature, c, a, w, a5, ua, cmin, eff);
  int arrangement = kConstantTemperature;
  AIRPRP(kHumidityRatioGiven, t, p, rh, w, cp, r, mu, k);
  HTVW(kEnthalpyOnly, t, v, z, h, cv, cp, w);
}
EOF
  cat >"$work/tree/tests/library/saturation/rows_test.cpp" <<'EOF'
#include "library/saturation/phase_rows.h"
// Hands a phase on under another name; times is no code.
void Sides(double t, int side, int times) {
  for (int i = 0; i < times; ++i) SATT(t, z, side, p, dl, dv, x, y, ierr, herr);
}
constexpr PhaseRow kPhaseRows[] = {{300.0, kPhaseVapour}};
constexpr int kTimes[] = {1, 3};
struct Row {
  double T;
  int kph, count;
  double q;
};
const Row kRows[] = {{300.0, kPhaseLiquid, 3, 0.5}, {.T = 250.0, .kph = kPhaseVapour, .q = kQualitySuperheated}};
TEST(Rows, Named) {
  const struct {
    int kguess;
    double D;
  } starts[] = {{kStartValuesGiven, 12.0}, {kNoStartValues, 0.0}};
  for (const auto& s : starts) TPRHO(t, p, z, kPhaseLiquid, s.kguess, d, ierr, herr);
  for (const Row& r : kRows) SATT(r.T, z, r.kph, p, dl, dv, x, y, ierr, herr);
  for (const Row& r : kRows) Sides(r.T, r.kph, r.count);
  for (const PhaseRow& r : kPhaseRows) Sides(r.T, r.side, 2);
  for (const int n : kTimes) Sides(300.0, kPhaseLiquid, n);
}
EOF
  cat >"$work/tree/tests/library/saturation/phase_points.h" <<'EOF'
#pragma once
struct PhasePoint {
  double T;
  int phase;
};
inline double SattAt(double t, int kph) { SATT(t, z, kph, p, dl, dv, x, y, ierr, herr); return p; }
#define PHASE_AT(t, side) t, side
EOF
  cat >"$work/tree/tests/library/saturation/phase_rows.h" <<'EOF'
#pragma once
#include "phase_points.h"
struct PhaseRow {
  double T;
  int side;
};
EOF
  cat >"$work/tree/tests/library/setup/identifiers_test.cpp" <<'EOF'
struct FluidCode {
  const char* hash;
  int code;
};
constexpr FluidCode kFluidCodes[] = {{"b43a7600", 1}, {"e9847540", 2}};
TEST(HashId, Codes) {
  for (const auto& fluid : kFluidCodes) EXPECT_EQ(id, fluid.code);
}
EOF
  cat >"$work/tree/src/library/setup/fluid_codes.h" <<'EOF'
#pragma once
inline constexpr int kFluidWater = 1;
inline constexpr bool is_water_code(int code) { return code == 1 || code == 3; }
EOF
  cat >"$work/tree/tests/library/fluid_test.cpp" <<'EOF'
TEST(Fluid, Codes) {
  FLDCONST.ifluidid[1] = kFluidWater;
  EXPECT_EQ(FLDCONST.ifluidid[1], kFluidWater);
  const int ids[] = {1, 3};
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelPr3);
  EXPECT_EQ(r.q, kQualitySuperheated);
  EXPECT_GT(q, 0.0);
}
EOF
  cat >"$work/tree/tests/driver/run_options_test.cpp" <<'EOF'
TEST(RunOptions, Defaults) {
  const int cases[] = {1, 2, 3};
  EXPECT_EQ(COILOPT.ICORR, kCorrShah);
  EXPECT_EQ(kCorrFlowPattern, opt.ICORR) << "ICORR 3";
  for (int pass = 1; pass <= 20; ++pass) EXPECT_EQ(count(pass), 2);
}
EOF
  mkdir -p "$work/tree/tests/props/access"
  cat >"$work/tree/src/props/access/lookup_table_blocks.h" <<'EOF'
#pragma once
inline constexpr double kEmptyNode = 998.0;
inline constexpr double kFailedCell = 999.0;
EOF
  cat >"$work/tree/src/props/access/table_states.cpp" <<'EOF'
bool empty(const TableGrid& g, int j, int i) { return g.QTAB[j][i] >= kEmptyNode || g.QTAB[j][i + 1] < 0.0; }
void mark(TableGrid& g, int j, int i) { g.QTAB[j][i] = kFailedCell; }
EOF
}

# Puts one line into the clean tree's file and expects a report naming that
# line (the trees are checked together at the end).
fault() {
  what=$1 file=$2 line=$3 report=$4
  fresh
  printf 'void added(int pass, int icorr) {\n%s\n}\n' "$line" >>"$work/tree/$file"
  at=$(wc -l <"$work/tree/$file")
  at=$((at - 1))
  queued 1 "$file:$at: bare $report"
}

. "$(dirname "$0")/expect_check.sh"

what="a clean tree"
fresh
expect 0 ""

coil=src/coil/two_phase_section.cpp
tst=tests/driver/run_options_test.cpp
fault "a correlation compared" $coil '  if (COILOPT.ICORR == 3) return;' \
  "condensation switch code 3 compared with ICORR"
fault "a correlation before the variable" $coil '  if (1 != icorr) return;' \
  "condensation switch code 1 compared with icorr"
fault "a range of correlations" src/sim_services/coil_options.cpp '  if (icorr < 1 || icorr > kCorrFlowPattern) return;' \
  "condensation switch code 1 compared with icorr"
fault "a correlation switched on" $coil '  switch (icorr) { case kCorrTraviss: break; case 3: break; }' \
  "condensation switch code 3 switched on icorr"
fault "a correlation expected in a test" $tst '  EXPECT_EQ(COILOPT.ICORR, 2);' \
  "condensation switch code 2 expected beside ICORR"
fault "a correlation expected first" $tst '  ASSERT_EQ(3, opt.ICORR) << "why";' \
  "condensation switch code 3 expected beside ICORR"
fault "a pass compared" $coil '  if (pass == 19) return;' "coil solver pass code 19 compared with pass"
fault "a pass before the variable" $coil '  if (12 < pass) return;' "coil solver pass code 12 compared with pass"
fault "a pass of a routine's argument" src/coil/flow_balance.cpp '  if (IPASS >= 5) return;' \
  "coil solver pass code 5 compared with IPASS"

lib=src/library/flash/hs_flash.cpp
fault "a fluid code compared" $lib '  if (FLDCONST.ifluidid[u(k)] == 12) return;' "fluid code 12 compared with ifluidid"
fault "a fluid code before the variable" $lib '  if (3 == id) return;' "fluid code 3 compared with id"
fault "a fluid code switched on" $lib '  switch (FLDCONST.ifluidid[1]) { case 31: break; }' "fluid code 31 switched on ifluidid"
fault "a fluid code assigned in a test" tests/library/fluid_test.cpp '  FLDCONST.ifluidid[1] = 1;' \
  "fluid code 1 assigned to ifluidid"
fault "a fluid code by a conditional" $lib '  fluid_id = water ? 1 : 3;' "fluid code 1 assigned to fluid_id"
fault "a fluid code expected" tests/library/fluid_test.cpp '  EXPECT_EQ(id, 2);' "fluid code 2 expected beside id"
fault "a mixture model compared" $lib '  if (LIBFLAGS.imixmodel != 53) return;' \
  "mixture model code 53 compared with imixmodel"
fault "a quality code compared" $coil '  if (q > -998.0 && q < 0.0) return;' \
  "quality code -998.0 compared with q"
fault "a quality code assigned" $lib '  w.q = 999.0;' "quality code 999.0 assigned to q"
fault "a quality code expected" tests/library/fluid_test.cpp '  EXPECT_EQ(r.q, 998.0);' "quality code 998.0 expected beside q"
fault "a table quality cell compared" src/props/access/table_states.cpp '  if (g.QTAB[j][i] >= 998.0) return;' \
  "table quality cell code 998.0 compared with QTAB"
fault "a table quality cell marked in a test" tests/props/access/table_test.cpp '  TABLEGRID.QTAB[6][2] = 999.0;' \
  "table quality cell code 999.0 assigned to QTAB"
fault "a quality code compared with an element of a table" src/props/access/table_states.cpp \
  '  if (q[j][i + 1] < -998.0) return;' "quality code -998.0 compared with q"
fault "a phase compared" $lib '  if (w.kph == 4) return;' "phase code 4 compared with kph"
fault "a phase assigned by a conditional" $lib '  const int kph = bubble ? 1 : 2;' "phase code 2 assigned to kph"
fault "a phase compared in SATH" src/library/saturation/saturation_enthalpy.cpp '  if (m != 3) return;' \
  "phase code 3 compared with m"
fault "a phase assigned in SATH" src/library/saturation/saturation_enthalpy.cpp '  m = 2;' "phase code 2 assigned to m"
fault "a phase passed" $coil '  SATP(p, z, 1, t, dl, dv, x, y, ierr, herr);' "phase code 1 passed to SATP (argument 3)"
fault "a guess passed by a conditional" $lib '  SATGUESS(kPhaseLiquid, given_t ? 1 : 2, kGuessUsual, 0, z);' \
  "phase code 1 passed to SATGUESS (argument 2)"
fault "a setup question passed" $coil '  SETUP(-2, {}, "", "", count, unused);' \
  "setup question code -2 passed to SETUP (argument 1)"
fault "a setup question compared" $lib '  if (nc == -3) return;' "setup question code -3 compared with nc"
fault "a property letter compared" $lib '  if (icode == 19) return;' "property letter code 19 compared with icode"
fault "a property letter passed" $lib '  QITER2(t, p, q, d, 17, dl, dv, ierr, herr);' \
  "property letter code 17 passed to QITER2 (argument 5)"
fault "a property letter in a request" $lib '  root_find({.property = 8, .target = h}, z, t, d, herr);' \
  "property letter code 8 assigned to property"
fault "a saturation point kind passed" $lib '  SATKEST(3, t, p, z, x, y, ierr, herr);' \
  "saturation point kind code 3 passed to SATKEST (argument 1)"
fault "a saturation point kind compared" $lib '  if (pb_.mode == 4) return;' \
  "saturation point kind code 4 compared with mode"
fault "a saturation point kind switched on" $lib '  switch (pb.mode) { case kBubbleAtT: break; case 2: break; }' \
  "saturation point kind code 2 switched on mode"
fault "a quality flash input compared" $lib '  if (iFlag == 2) return;' "quality flash input code 2 compared with iFlag"
fault "a quality flash input passed" $lib '  AQFLSH(t, p, q, z, 1, kQualityMolar, d, dl, dv, x, y, e, h, s, cv, cp, w, qm, ierr, herr);' \
  "quality flash input code 1 passed to AQFLSH (argument 5)"
fault "a quality basis compared" $lib '  if (a.kq == 2) return;' "quality basis code 2 compared with kq"
fault "a quality basis passed in a test" tests/library/fluid_test.cpp \
  '  PQFLSH(p, q, z, 1, t, d, dl, dv, x, y, e, h, s, cv, cp, w, ierr, herr);' \
  "quality basis code 1 passed to PQFLSH (argument 4)"
fault "a mass quality passed to SATPRX" src/correlations/flow_pattern_profile.cpp \
  '  SATPRX(p, x, z, 2, t, d, dl, dv, xl, y, e, h, s, cv, cp, w, ierr, herr);' \
  "quality basis code 2 passed to SATPRX (argument 4)"
fault "a saturation bounds flag of 0 passed" $lib \
  '  ABFL2("DH", d, h, z, kQualityMolar, 0, tb, td, pb, pd, dlb, dvd, yb, xd, t, p, dl, dv, x, y, q, ierr, herr);' \
  "saturation bounds flag code 0 passed to ABFL2 (argument 6)"
fault "a saturation bounds flag assigned" $lib '  w.ksat = 1;' "saturation bounds flag code 1 assigned to ksat"
fault "a saturation cache mode passed" $lib '  SATCACHE(2, 0, kDewAtT, t, p, d, dl, dv, q, x, y, z, 0, found);' \
  "saturation cache mode code 2 passed to SATCACHE (argument 1)"
fault "a density flash mode compared" $lib '  if (w.mode == 3) return;' \
  "density flash mode code 3 compared with mode"
fault "a density flash mode passed" tests/library/fluid_test.cpp \
  '  TPDFLSH(t, p, d, z, 2, dl, dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);' \
  "density flash mode code 2 passed to TPDFLSH (argument 5)"
fault "a caloric flash root assigned" $lib '  work.kr = 1;' "caloric flash root code 1 assigned to kr"
fault "a caloric flash root passed" tests/library/fluid_test.cpp \
  '  TSFLSH(t, s, z, 2, p, d, dl, dv, x, y, q, e, h, cv, cp, w, ierr, herr);' \
  "caloric flash root code 2 passed to TSFLSH (argument 4)"
fault "a density start passed" tests/library/fluid_test.cpp '  TPRHO(t, p, z, kPhaseLiquid, 0, d, ierr, herr);' \
  "density start code 0 passed to TPRHO (argument 5)"
fault "a density start of 0 assigned" $lib '  w.kg = 0;' "density start code 0 assigned to kg"
fault "a saturation density branch compared" src/library/saturation/saturation_density.cpp \
  '  if (c.kr == 3) return;' "saturation density branch code 3 compared with kr"
fault "a saturation density branch expected" tests/library/saturation/saturation_density_test.cpp \
  '  EXPECT_EQ(s.kr, 4);' "saturation density branch code 4 expected beside kr"
fault "a K-value estimate kind compared" src/library/saturation/mixture_estimates.cpp \
  '  if (kind == -2) return;' "K-value estimate kind code -2 compared with kind"
fault "a K-value estimate kind passed" $lib '  KVALEST(1, t, 0.0, 0.0, z, f, xy, ierr, herr);' \
  "K-value estimate kind code 1 passed to KVALEST (argument 1)"
fault "an envelope estimate compared" src/library/saturation/envelope_start.cpp '  if (ityp >= 21) return;' \
  "estimate option code 21 compared with ityp"
fault "a fugacity mode compared" src/library/saturation/lnphitp.cpp '  if (mode == 3) return;' \
  "fugacity mode code 3 compared with mode"
fault "a fugacity mode passed" $lib '  LNPHITP(1, kph, t, d, p, z, lnf, dpdt, dpdd, dddt, ierr, herr);' \
  "fugacity mode code 1 passed to LNPHITP (argument 1)"
fault "a phase split mode passed" $lib '  PHSPL2(1, 1, q, z, xdew, ybub, x, y);' \
  "phase split mode code 1 passed to PHSPL2 (argument 1)"
fault "a phase split mode compared in PHSPLT" src/library/flash/phase_split.cpp '  if (mode == 2) return;' \
  "phase split mode code 2 compared with mode"
fault "an iteration request passed" $lib '  ITERPRED(1, iterpred::kKeepPositive, iterpred::kStallLoose, st, x);' \
  "iteration request code 1 passed to ITERPRED (argument 1)"
fault "an iteration request fed" $lib '  FeedHistory(st, first ? 1 : 1234, t, f, it);' \
  "iteration request code 1234 passed to FeedHistory (argument 2)"
fault "an iteration request compared in ITERPRED" src/library/flash/iteration_history.cpp '  if (code > 1) return;' \
  "iteration request code 1 compared with code"
fault "an iteration sign option compared" src/library/flash/iteration_history.cpp '  if (negOk == 0) x = 1.0;' \
  "iteration sign option code 0 compared with negOk"
fault "an iteration sign option passed" $lib '  ITERPRED(iterpred::kRecord, 1, iterpred::kStallLoose, st, x);' \
  "iteration sign option code 1 passed to ITERPRED (argument 2)"
fault "an iteration stall mode switched on" src/library/flash/iteration_history.cpp \
  '  switch (mode) { case iterpred::kStallOne: break; case 22: break; }' "iteration stall mode code 22 switched on mode"
fault "an iteration stall mode passed" tests/library/fluid_test.cpp \
  '  ITERPRED(code, iterpred::kKeepPositive, 0, st, x);' "iteration stall mode code 0 passed to ITERPRED (argument 3)"
fault "a reducing function mode passed" tests/library/fluid_test.cpp '  RDXHMX(0, 0, 0, x, tred, dred, ierr, herr);' \
  "reducing function mode code 0 passed to RDXHMX (argument 1)"
fault "a reducing function mode compared in RDXHMX" src/library/mixture/hmx_model.cpp '  if (iflag == 11) return;' \
  "reducing function mode code 11 compared with iflag"
fault "a bulk property flag assigned" $lib '  int twophp_flag = 2;' "bulk property flag code 2 assigned to twophp_flag"
fault "a bulk property flag passed" $lib '  TWOPHP(1, ierr, q, t, p, d, dl, dv, z, x, y, qm, e, h, s, cv, cp, w);' \
  "bulk property flag code 1 passed to TWOPHP (argument 1)"
fault "a bulk property flag compared in TWOPHP" src/library/flash/quality_codes.cpp '  if (iflag == 3) return;' \
  "bulk property flag code 3 compared with iflag"
fault "a phase code compared through abs()" $lib '  if (std::abs(c.kph) == 2) return;' \
  "phase code 2 compared with kph"
fault "a composition derivative level passed" $lib '  PHIDERV(2, t, d, x, dadn, dnadn, ierr, herr);' \
  "composition derivative level code 2 passed to PHIDERV (argument 1)"
fault "a composition derivative level compared in PHIDERV" src/library/properties/composition_derivatives.cpp \
  '  if (level == 1) return;' "composition derivative level code 1 compared with level"
fault "an entropy search case compared" src/library/saturation/saturation_entropy.cpp '  if (cs == -3) return;' \
  "entropy search case code -3 compared with cs"
fault "an entropy search case switched on" src/library/saturation/saturation_entropy.cpp \
  '  switch (cs) { case kCaseLiquid: break; case 2: break; }' "entropy search case code 2 switched on cs"
fault "an entropy search case assigned" src/library/saturation/saturation_entropy.cpp '  cs = known ? 1 : -1;' \
  "entropy search case code 1 assigned to cs"
fault "a caloric variable compared" $lib '  if (FLASHFLAGS.energy == 1) return;' \
  "caloric variable code 1 compared with energy"
fault "a caloric variable of 0 assigned in a test" tests/library/fluid_test.cpp '  FLASHFLAGS.energy = 0;' \
  "caloric variable code 0 assigned to energy"
fault "a caloric variable passed" $lib '  SATHMAX(z, 0, vmax, t, d, ierr, herr);' \
  "caloric variable code 0 passed to SATHMAX (argument 2)"
fault "a caloric variable compared in SATHMAX" src/library/saturation/saturation_enthalpy.cpp \
  '  if (iflag == 1) return;' "caloric variable code 1 compared with iflag"
rows=tests/library/saturation/rows_test.cpp
fault "a phase code in a row of a table" $rows '  struct Case { double T; int kph; }; const Case cases[] = {{300.0, 2}};' \
  "phase code 2 in a row of Case (field kph)"
fault "a phase code in a designated initializer" $rows '  const Row row{.T = 300.0, .kph = 1};' \
  "phase code 1 in a row of Row (field kph)"
fault "a density start in a row of a struct without a name" $rows \
  '  const struct { double T; int start; } cases[] = {{300.0, 0}}; TPRHO(t, p, z, kPhaseLiquid, cases[0].start, d, ierr, herr);' \
  "density start code 0 in a row of a table (field start)"
fault "a quality code in a row" $rows '  std::vector<Row> rows = {{300.0, kPhaseLiquid, 1, -998.0}};' \
  "quality code -998.0 in a row of Row (field q)"
fault "a phase code in the list of a loop" $rows '  for (const int kph : {kPhaseLiquid, 2}) {}' \
  "phase code 2 in the list of a loop on kph"
fault "a saturation point kind in a loop passed on" $lib \
  '  for (int m : {1, 3}) SATTP(t, p, z, m, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);' \
  "saturation point kind code 1 in the list of a loop on m"
fault "a caloric variable set by a guard" $lib '  SwitchGuard energy(FLASHFLAGS.energy, 1, kCaloricEnthalpy);' \
  "caloric variable code 1 set by SwitchGuard (argument 2)"
fault "a caloric variable a guard leaves" $lib '  SwitchGuard energy(FLASHFLAGS.energy, kCaloricEnergy, 0);' \
  "caloric variable code 0 set by SwitchGuard (argument 3)"
fault "a caloric variable left by a guard's default" $lib '  SwitchGuard energy(FLASHFLAGS.energy, kCaloricEnergy);' \
  "caloric variable code 0 left by SwitchGuard on exit (its default exit value)"
fault "a SATGV given variable passed" $lib \
  '  SATGV(t, p, z, 0.0, d, kIterateOnPressure, 6, kSplineStart, dl, dv, x, y, ierr, herr);' \
  "SATGV given variable code 6 passed to SATGV (argument 7)"
fault "a SATGV variable set compared in SATGV" src/library/saturation/kvalue_saturation.cpp '  if (ipv == 2) return;' \
  "SATGV variable set code 2 compared with ipv"
fault "a SATGV spline start passed" $lib \
  '  SATGV(t, p, z, 0.0, d, kIterateOnPressure, kDensityGiven, 0, dl, dv, x, y, ierr, herr);' \
  "SATGV spline start code 0 passed to SATGV (argument 8)"
air=src/coil/air_side.cpp
fault "a flow arrangement passed" $air '  EPSNTU(2, c, a, w, a5, ua, cmin, eff);' "flow arrangement code 2 passed to EPSNTU (argument 1)"
fault "a flow arrangement assigned" $air '  arrangement = 1;' "flow arrangement code 1 assigned to arrangement"
fault "a moist air mode passed" $air '  AIRPRP(1, t, p, rh, w, cp, r, mu, k);' "moist air mode code 1 passed to AIRPRP (argument 1)"
fault "a moist air mode compared in AIRPRP" src/correlations/moist_air.cpp '  if (MODE == 2) return;' \
  "moist air mode code 2 compared with MODE"
fault "an HTVW request passed" src/correlations/condensation.cpp '  HTVW(3, t, v, z, h, cv, cp, w);' \
  "HTVW request code 3 passed to HTVW (argument 1)"
fault "a fluid code in a row outside the table of the published codes" tests/library/fluid_test.cpp \
  '  struct Case { int id; }; const Case cases[] = {{16}};' "fluid code 16 in a row of Case (field id)"
fault "a SATTP start passed" $lib '  SATTP(t, p, z, kBubbleAtT, 1, d, dl, dv, x, y, q, ierr, herr);' \
  "SATTP start values code 1 passed to SATTP (argument 5)"
fault "a SATTP start compared" $lib '  if (iGuess != 2) return;' "SATTP start values code 2 compared with iGuess"
fault "a SATTP start of 0 assigned in SATTP" src/library/saturation/mixture_saturation.cpp '  pb.guess = 0;' \
  "SATTP start values code 0 assigned to guess"
fault "a phase passed to CHECKSTATE" $lib '  CHECKSTATE(0, kPhaseNotGiven, t, d, z, dtest, ierr, herr);' \
  "phase code 0 passed to CHECKSTATE (argument 1)"
fault "a phase passed to SATH" tests/library/fluid_test.cpp \
  '  SATH(h, z, 3, n, k1, t1, p1, d1, k2, t2, p2, d2, ierr, herr);' "phase code 3 passed to SATH (argument 3)"
fault "an ALLPROPS option passed" $lib '  ALLPROPS(names, 0, 0, -1, t, d, z, out, units, dims, ierr, herr);' \
  "ALLPROPS option code -1 passed to ALLPROPS (argument 4)"
fault "an ALLPROPS option compared in ALLPROPS" src/library/interface/property_list.cpp '  if (lc.option != 2) return;' \
  "ALLPROPS option code 2 compared with option"
fault "a HSEBOUND bounds passed" $lib '  HSEBOUND(1, kr, t, tmax, b, z, kLetterEnthalpy, dlo, dhi);' \
  "HSEBOUND bounds code 1 passed to HSEBOUND (argument 1)"
fault "a property letter passed to HSEBOUND" $lib '  HSEBOUND(kBoundsOfIsotherm, kr, t, tmax, b, z, 8, dlo, dhi);' \
  "property letter code 8 passed to HSEBOUND (argument 7)"
fault "a reference option passed" $lib '  SETREF("DEF", 2, x, 0.0, 0.0, 0.0, 0.0, ierr, herr);' \
  "reference option code 2 passed to SETREF (argument 2)"
fault "a reference option compared" $lib '  if (LIBFLAGS.refoption <= 0) return;' \
  "reference option code 0 compared with refoption"
fault "a CRITLMIX point passed" $lib '  CRITLMIX(-1, z, tc, pc, dc, ierr, herr);' \
  "CRITLMIX point code -1 passed to CRITLMIX (argument 1)"
fault "a CRITLMIX point compared in CRITLMIX" src/library/saturation/saturation_start.cpp '  if (code == 3) return;' \
  "CRITLMIX point code 3 compared with code"
fault "a reset level passed" tests/library/fluid_test.cpp '  RESETL(0);' "reset level code 0 passed to RESETL (argument 1)"
fault "a reset level compared in RESETL" src/library/setup/reset.cpp '  if (level >= 2) return;' \
  "reset level code 2 compared with level"
fault "a SATLOWREF mode passed" $lib '  SATLOWREF(1, icomp, z, t, p, dl, dv, ierr, herr);' \
  "SATLOWREF mode code 1 passed to SATLOWREF (argument 1)"
fault "a SATLOWREF mode compared in SATLOWREF" src/library/eos/sat_low_reference.cpp '  if (mode == 0) return;' \
  "SATLOWREF mode code 0 compared with mode"

# Puts the lines of standard input at the end of the clean tree's file and
# expects a report naming the line marked "// here".
fault_lines() {
  what=$1 file=$2 report=$3
  fresh
  cat >>"$work/tree/$file"
  at=$(grep -n '// here' "$work/tree/$file" | cut -d: -f1)
  queued 1 "$file:$at: bare $report"
}

fault "a phase code in a row of a fixture header's struct" $rows '  const PhaseRow row{250.0, 2};' \
  "phase code 2 in a row of PhaseRow (field side)"
fault "a phase code in a row handed on through a helper" $rows \
  '  struct Case { double T; int vapour; }; for (const Case& c : {Case{300.0, 2}}) Sides(c.T, c.vapour, 1);' \
  "phase code 2 in a row of Case (field vapour)"
fault "a phase code in an array a loop runs over" $rows \
  '  constexpr int kSides[] = {kPhaseLiquid, 2}; for (int side : kSides) Sides(300.0, side, 1);' \
  "phase code 2 in the list of a loop on side"
fault_lines "a phase code in a row built by a macro" $rows "phase code 2 in a row of Row (field kph)" <<'EOF'
#define AT(t, side) t, side
const Row kMacroRows[] = {
    {AT(300.0, kPhaseLiquid), 1, 0.5},
    {AT(300.0, 2), 1, 0.5},  // here
};
EOF

fault "a phase code in a row of a struct of a header's header" $rows \
  '  const PhasePoint point{250.0, 2}; SattAt(point.T, point.phase);' "phase code 2 in a row of PhasePoint (field phase)"
fault "a phase code handed to a header's helper" $rows '  SattAt(300.0, 2);' "phase code 2 passed to SattAt (argument 2)"
fault "a phase code handed to a helper of the file" $rows '  Sides(300.0, 1, 2);' "phase code 1 passed to Sides (argument 2)"
fault "a phase code in a row built by a header's macro" $rows '  const Row row{PHASE_AT(300.0, 2), 1, 0.5};' \
  "phase code 2 in a row of Row (field kph)"
fault "a phase code given to a local of another name" $rows \
  '  const int side = 2; SATT(300.0, z, side, p, dl, dv, x, y, ierr, herr);' "phase code 2 given to side"
fault "a phase code returned where a phase is passed" $lib \
  '  auto vapour = []() { return 2; }; SATT(300.0, z, vapour(), p, dl, dv, x, y, ierr, herr);' "phase code 2 returned by vapour"
fault_lines "a phase code behind an object-like macro" $rows "phase code 2 given to VAPOUR" <<'EOF'
#define VAPOUR 2  // here
void g() { SATT(300.0, z, VAPOUR, p, dl, dv, x, y, ierr, herr); }
EOF

fault "a unit system passed" $lib \
  '  VALMEKO(hfld, "TP", "D", 2, kMoleFractions, 0, t, p, z, r, hunit, code, x, y, x3, q, ierr, herr);' \
  "unit system code 2 passed to VALMEKO (argument 4)"
fault "a negated unit system passed" $lib \
  '  ALLPROPS(names, -2, kMoleFractions, kListFirstUnit, t, d, z, out, units, dims, ierr, herr);' \
  "unit system code -2 passed to ALLPROPS (argument 2)"
fault "a unit system compared" src/library/interface/property_list.cpp '  if (iUnits > 1) return;' \
  "unit system code 1 compared with iUnits"
fault "a unit system of 0 assigned" src/library/interface/string_call.cpp '  int iunits = 0;' \
  "unit system code 0 assigned to iunits"
fault "a unit system in the list of a loop" tests/library/fluid_test.cpp \
  '  for (int iunits : {kUnitsDefault, 5}) VALMEKO1("TD&", "D", iunits, kMoleFractions, t, d, z, v, q, ierr, herr);' \
  "unit system code 5 in the list of a loop on iunits"
fault "a last-call unit system assigned" tests/library/fluid_test.cpp '  LIBFLAGS.lastcallkey = 7;' \
  "unit system code 7 assigned to lastcallkey"
fault "a mass switch compared" src/library/interface/special_io.cpp '  if (imass == 1) return;' \
  "mass switch code 1 compared with imass"
fault "a mass switch of 0 passed" $lib \
  '  ALLPROPS(names, -iunits, 0, kListFirstUnit, t, d, z, out, units, dims, ierr, herr);' \
  "mass switch code 0 passed to ALLPROPS (argument 3)"
fault "a mass switch passed to SPECIALIO" $lib '  SPECIALIO(2, 1, x, y, x3, q, results, hunit, ierr, herr);' \
  "mass switch code 1 passed to SPECIALIO (argument 2)"
fault "an unset mass-basis memory compared" $lib '  if (LIBFLAGS.massbasis != -1) return;' \
  "mass switch code -1 compared with massbasis"
fault "SETFLDSTR's mode compared" src/library/setup/fluid_strings.cpp '  if (mode == 1) return;' \
  "mass switch code 1 compared with mode"
fault "a mass switch in a row" tests/library/fluid_test.cpp \
  '  struct Case { const char* text; int imass; }; const Case cases[] = {{"R32 MASS", 1}};' \
  "mass switch code 1 in a row of Case (field imass)"
fault "an envelope request passed" $lib '  SETFLDSTR(hfld, kMoleFractions, 1, z, x, ierr, herr);' \
  "envelope request code 1 passed to SETFLDSTR (argument 3)"
fault "no envelope passed as 0" $lib '  SETFLDSTR(hfld, kMassFractions, 0, z, x, ierr, herr);' \
  "envelope request code 0 passed to SETFLDSTR (argument 3)"
fault "an envelope request compared" src/library/setup/fluid_strings.cpp '  if (ienv == 1) return;' \
  "envelope request code 1 compared with ienv"

fault "a CALLCACHE mode passed" src/library/interface/string_call.cpp \
  '  CALLCACHE2(2, iunits, imass, iflag, x, y, x3, q, dl, dv, ierr, herr);' \
  "CALLCACHE mode code 2 passed to CALLCACHE2 (argument 1)"
fault "a CALLCACHE mode compared in CALLCACHE" src/library/interface/call_cache.cpp '  if (mode == 1) return;' \
  "CALLCACHE mode code 1 compared with mode"
fault "a VMCOMMAND mode passed" $lib \
  '  VMCOMMAND(hfld, iunits, 1, a, b, results, hunit, iunitcode, hunits, ierr, herr);' \
  "VMCOMMAND mode code 1 passed to VMCOMMAND (argument 3)"
fault "a VMCOMMAND mode compared in VMCOMMAND" src/library/interface/commands.cpp '  if (mode != 2) return;' \
  "VMCOMMAND mode code 2 compared with mode"
fault "a SPECIALIO mode passed" $lib \
  '  SPECIALIO(1, kMoleFractions, x, y, x3, q, results, hunit, ierr, herr);' \
  "SPECIALIO mode code 1 passed to SPECIALIO (argument 1)"
fault "a SPECIALIO mode compared in SPECIALIO" src/library/interface/special_io.cpp '  if (mode == 2) return;' \
  "SPECIALIO mode code 2 compared with mode"
fault "a unit kind passed" $lib '  t = UNITNUMCNV(t, -iunits, 1, z, unit, ierr, herr);' \
  "unit kind code 1 passed to UNITNUMCNV (argument 3)"
fault "a unit kind compared in the conversions" src/library/interface/unit_conversion.cpp \
  '  if (kind == 5) return;' "unit kind code 5 compared with kind"
fault "a unit kind in a row of the default units" src/library/interface/unit_table_data.h \
  '  struct Row { int kind; int units[1]; }; const Row rows[] = {{kUnitKindTemperature, {101}}, {2, {152}}};' \
  "unit kind code 2 in a row of Row (field kind)"
fault "a dimension compared in the conversions" src/library/interface/unit_conversion.cpp \
  '  if (idim == 1000) return;' "dimension code 1000 compared with idim"
fault "an unfilled dimension table compared" src/library/interface/commands.cpp \
  '  if (UNITTAB.idimcode[kFilledMarkerProperty] == 0) UNITINIT();' "dimension code 0 compared with idimcode"
fault "a dimension in a row of the dimension table" src/library/interface/unit_table_data.h \
  '  struct Row { int property; int code; }; const Row rows[] = {{1, kDimensionTemperature}, {2, 10}};' \
  "dimension code 10 in a row of Row (field code)"
fault "a dimension of a unit kind written as its negative" src/library/interface/unit_table_data.h \
  '  struct Row { int property; int code; }; const Row rows[] = {{14, -9}};' "dimension code -9 in a row of Row (field code)"
fault "a unit kind made a dimension" src/library/interface/unit_table_data.h \
  '  const int speed = dimension_of_kind(9);' "unit kind code 9 passed to dimension_of_kind (argument 1)"
fault "a dimension passed" $lib '  UNITSYSCNV(iunits, 1009, 1, 0, x, label, v, v, unit, ierr, herr);' \
  "dimension code 1009 passed to UNITSYSCNV (argument 2)"
fault "a dimension expected in a test" tests/library/fluid_test.cpp '  EXPECT_EQ(dims[2], 10);' \
  "dimension code 10 expected beside dims"
fault "a fluid string kind assigned" src/library/setup/fluid_strings.cpp '  imix = 1;' \
  "fluid string kind code 1 assigned to imix"
fault "a fluid string kind of 0 assigned" src/library/interface/string_call_setup.cpp '  UNITTAB.imixfile = 0;' \
  "fluid string kind code 0 assigned to imixfile"
fault "a fluid string kind expected" tests/library/fluid_test.cpp '  EXPECT_EQ(p.imix, 1);' \
  "fluid string kind code 1 expected beside imix"
fault "a fluid string status compared" src/library/setup/fluid_strings.cpp '  if (f.status == -1) return;' \
  "fluid string status code -1 compared with status"
fault "a FLAGS query passed" tests/library/fluid_test.cpp '  FLAGS("PR", -999, kflag, ierr, herr);' \
  "FLAGS query code -999 passed to FLAGS (argument 2)"

what="a fluid string status of 0 starts a variable, a flag's value is no query"
clean
printf 'void f() {\n  int status = 0;\n  FLAGS("PR", 2, kflag, ierr, herr);\n}\n' \
  >>"$work/tree/src/library/interface/string_call_setup.cpp"
printf 'struct UnitTab {\n  int imixfile = 0;\n};\n' >"$work/tree/src/library/interface/unit_tables.h"
expect 0 ""

what="the unit tables' test keeps the old dimension table's numbers, named dimensions pass"
fresh
mkdir -p "$work/tree/tests/library/interface"
cat >"$work/tree/tests/library/interface/unit_tables_test.cpp" <<'EOF'
struct PropertyDimension { int property; int code; };
TEST(UnitTables, Codes) {
  const PropertyDimension coded[] = {{1, 1}, {7, 1009}, {14, -9}};
  for (const auto& c : coded) EXPECT_EQ(UNITTAB.idimcode[c.property], c.code);
}
EOF
printf 'void f(int idim) {\n  if (idim == kDimensionTemperature || has_unit_kind(idim)) return;\n  SETFLDSTR(hfld, kMoleFractions, kBuildEnvelope, z, x, ierr, herr);\n}\n' \
  >>"$work/tree/src/library/interface/unit_conversion.cpp"
queued 0 ""

what="the flags block's defaults keep their numbers"
fresh
mkdir -p "$work/tree/src/library/services"
printf 'struct LibFlags {\n  int massbasis = 0;\n  int lastmode = -1;\n};\n' >"$work/tree/src/library/services/lib_flags.h"
queued 0 ""

what="the files of the names are exempt, a library pass is no coil pass"
fresh
printf 'inline bool last(int pass) { return pass == 20; }\n' >>"$work/tree/src/coil/coil_passes.h"
printf 'void f(int pass) { if (pass > 3) return; }\n' >>"$work/tree/src/library/flash/hs_flash.cpp"
printf 'bool f(int id) { return id == 3; }\n' >>"$work/tree/src/coil/two_phase_section.cpp"
queued 0 ""

what="a count per family"
fresh
printf 'void f(int pass) { if (pass == 19 || COILOPT.ICORR == 1) return; }\n' >>"$work/tree/$coil"
printf 'TEST(A, B) { EXPECT_EQ(COILOPT.ICORR, 2); }\n' >>"$work/tree/$tst"
"$check" --count "$work/tree" >"$work/out" 2>&1
got=$?
if [ "$got" != 0 ] || ! grep -qE '^ +2  condensation switch$' "$work/out" ||
  ! grep -qE '^ +1  coil solver pass$' "$work/out" || ! grep -qE '^ +3  total$' "$work/out"; then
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
  queued 1 "$(marked_line): bare $report"
}

sides_header='=== src/library/saturation/side_points.h
#pragma once
double SidePressure(double t, int side);
void Repeat(double t, int times);
int VapourSide();'
sides_source='=== src/library/saturation/side_points.cpp
#include "library/saturation/side_points.h"
double SidePressure(double t, int side) {
  SATT(t, z, side, p, dl, dv, x, y, ierr, herr);
  return p;
}
void Repeat(double t, int times) {
  for (int i = 0; i < times; ++i) SATT(t, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
}'
fault_files "a phase code handed to a routine of another file" \
  "phase code 2 passed to SidePressure (argument 2)" <<EOF
$sides_header
$sides_source
=== src/library/flash/side_flash.cpp
#include "library/saturation/side_points.h"
void SideFlash() {
  const double p = SidePressure(300.0, 2);  // here
}
EOF
fault_files "a phase code handed on through routines of two other files" \
  "phase code 1 passed to FlashSide (argument 2)" <<EOF
$sides_header
$sides_source
=== src/library/flash/side_flash.h
#pragma once
double FlashSide(double t, int kind);
=== src/library/flash/side_flash.cpp
#include "library/flash/side_flash.h"
#include "library/saturation/side_points.h"
double FlashSide(double t, int kind) { return SidePressure(t, kind); }
=== tests/library/flash/side_flash_test.cpp
#include "library/flash/side_flash.h"
TEST(SideFlash, Liquid) { EXPECT_GT(FlashSide(300.0, 1), 0.0); }  // here
EOF
fault_files "a phase code returned by a routine of another file" "phase code 2 returned by VapourSide" <<EOF
$sides_header
$sides_source
int VapourSide() {
  return 2;  // here
}
=== src/library/flash/side_flash.cpp
#include "library/saturation/side_points.h"
void SideFlash() { SATT(300.0, z, VapourSide(), p, dl, dv, x, y, ierr, herr); }
EOF
fault_files "a phase code behind a header's object-like macro" "phase code 2 given to VAPOUR_SIDE" <<'EOF'
=== src/library/saturation/side_codes.h
#pragma once
#define VAPOUR_SIDE 2  // here
=== src/library/flash/side_flash.cpp
#include "library/saturation/side_codes.h"
void SideFlash() { SATT(300.0, z, VAPOUR_SIDE, p, dl, dv, x, y, ierr, herr); }
EOF

what="a count handed to a routine of another file, the codes of other files named"
fresh
write_files <<EOF
$sides_header
$sides_source
int VapourSide() { return kPhaseVapour; }
=== src/library/saturation/side_codes.h
#pragma once
#define VAPOUR_SIDE kPhaseVapour
=== src/library/flash/side_flash.cpp
#include "library/saturation/side_codes.h"
#include "library/saturation/side_points.h"
void SideFlash() {
  Repeat(300.0, 2);
  SATT(SidePressure(300.0, kPhaseVapour), z, VAPOUR_SIDE, p, dl, dv, x, y, ierr, herr);
  SATT(300.0, z, VapourSide(), p, dl, dv, x, y, ierr, herr);
}
EOF
queued 0 ""

what="an index compared with the count loaded is no setup question"
fresh
write_files <<'EOF'
=== src/library/setup/component_info.h
#pragma once
void Info(int i);
void Resize(int n);
=== src/library/setup/component_info.cpp
#include "library/setup/component_info.h"
void Info(int i) {
  if (i < 1 || i > FLDCONST.nc) return;
}
void Resize(int n) { FLDCONST.nc = n; }
=== tests/library/setup/component_info_test.cpp
#include "library/setup/component_info.h"
TEST(ComponentInfo, OutOfRange) {
  Info(-1);
  Resize(-1);
}
EOF
queued 0 ""

what="a default argument is seen in its routine only"
fresh
cat >>"$work/tree/tests/library/saturation/rows_test.cpp" <<'EOF'
double Level(double t, int side = 2) { return t * side; }
void Vapour(double t) {
  int side = kPhaseVapour;
  SATT(t, z, side, p, dl, dv, x, y, ierr, herr);
}
EOF
queued 0 ""

# Codes that leave a routine through a reference argument: the caller's
# variable holds what the routine's parameter holds, both ways.
refs_header='=== src/library/saturation/side_refs.h
#pragma once
void PhaseOf(double t, int& kph);
void SetSide(double t, int& side);
void Count(double t, int& n);
void Command(int mode, int& iunitcode);'
fault_files "a phase code compared with what a routine of another file sets by reference" \
  "phase code 2 compared with k (a reference argument of PhaseOf)" <<EOF
$refs_header
=== src/library/saturation/side_refs.cpp
#include "library/saturation/side_refs.h"
void PhaseOf(double t, int& kph) { kph = t > 300.0 ? kPhaseVapour : kPhaseLiquid; }
=== src/library/flash/side_flash.cpp
#include "library/saturation/side_refs.h"
void SideFlash() {
  int k = 0;
  PhaseOf(300.0, k);
  if (k == 2) return;  // here
}
EOF
fault_files "a phase code set in a reference parameter that a caller hands on as a phase" \
  "phase code 3 assigned to side (a reference argument of SetSide)" <<EOF
$refs_header
=== src/library/saturation/side_refs.cpp
#include "library/saturation/side_refs.h"
void SetSide(double t, int& side) {
  side = 3;  // here
}
=== tests/library/flash/side_flash_test.cpp
#include "library/saturation/side_refs.h"
TEST(SideFlash, Set) {
  int s = kPhaseLiquid;
  SetSide(300.0, s);
  SATT(300.0, z, s, p, dl, dv, x, y, ierr, herr);
}
EOF

what="a count set by reference, and the string interface's slot of any kind, hold no code"
fresh
write_files <<EOF
$refs_header
=== src/library/saturation/side_refs.cpp
#include "library/saturation/side_refs.h"
void PhaseOf(double t, int& kph) { kph = t > 300.0 ? kPhaseVapour : kPhaseLiquid; }
void SetSide(double t, int& side) { side = kPhaseVapour; }
void Count(double t, int& n) { n = 3; }
void Command(int mode, int& iunitcode) {
  if (mode == 1) iunitcode = 7;
}
=== src/library/flash/side_flash.cpp
#include "library/saturation/side_refs.h"
void SideFlash() {
  int k = 0;
  PhaseOf(300.0, k);
  if (k == kPhaseVapour) return;
  int n = 0;
  Count(300.0, n);
  if (n == 2) return;
  int code = 0;
  Command(1, code);
  if (code == 2) return;
  int kph = kPhaseLiquid;
  Command(2, kph);
}
EOF
queued 0 ""

expect_queued
exit $failed
