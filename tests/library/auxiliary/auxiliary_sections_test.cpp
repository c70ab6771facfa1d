// The auxiliary-equation sections of the project's fluid files, read by RDANC,
// against the published coefficients, and RDANC's handling of faulty sections.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "library/auxiliary/auxiliary_store.h"
#include "library/error_sentinel.h"
#include "library/fluid_section_reader.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_text.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using section_test::fluid_path;
using section_test::fixture_path;
using section_test::open_section;
using section_test::prepare_slot;
using section_test::same_number;

// Not the first slot, so values stored under a fixed index would be noticed. The error text of the
// faulty sections names it as component 3.
constexpr int kSlot = 3;
// The same slot as an unsigned index into the arrays of the store.
constexpr std::size_t kI = kSlot;

// Published ancillary equation: number of terms, reducing temperature [K] and
// value (Pa or mol/m3, as published), first and last coefficient and exponent.
struct AncillaryCase {
  const char* file;
  int terms;
  double tred, vred, a_first, t_first, a_last, t_last;
};

// The pS equations.
constexpr AncillaryCase kVapourPressure[] = {
    {"R134A.FLD", 6, 374.21, 4059280.0, 0.4331478287291047, 0.845, 14.958442337201044, 17.235},
    {"R32.FLD", 6, 351.255, 5782000.0, 0.019194334673139708, 0.531, -28.570870718190093, 3.558},
    {"R125.FLD", 6, 339.173, 3617700.0, 6.579940225415354, 0.885, 55.965891794172045, 15.538},
    {"R143A.FLD", 6, 345.857, 3761000.0, 0.002757544974908688, 0.286, 91.83265252025414, 18.933},
    {"R1234YF.FLD", 5, 367.85, 3384400.0, -7.4507, 1.0, -1.617, 9.0},
    {"R1234ZEE.FLD", 6, 382.52, 3636250.0, -0.0007362365256237661, 0.052000000000000005, -3.038350758700181, 4.833333333333333},
    {"R22.FLD", 6, 369.295, 4990000.0, -7.2670371701641265, 0.999, 0.488431917326884, 15.876},
    {"PROPANE.FLD", 6, 369.89, 4251200.0, -23.998635747391152, 1.05, -1.3113462226130785, 18.584},
    {"ISOBUTAN.FLD", 6, 407.817, 3629000.0, -48.02915589537987, 1.082, -6.173022897817098, 14.042},
    {"NITROGEN.FLD", 6, 126.192, 3395800.0, 7.557523110967278, 0.945, -1.089727092432518, 6.222},
};
// The rhoL equations.
constexpr AncillaryCase kLiquidDensity[] = {
    {"R134A.FLD", 6, 374.21, 5017.053, 18.772731940930015, 0.673, -67338.52423732559, 19.94},
    {"R32.FLD", 6, 351.255, 8150.084599999999, 3.0283368557227064, 0.358, -18.757652443918627, 16.556},
    {"R125.FLD", 6, 339.173, 4779.0, 2.2016016101218163, 0.356, 3782.012676140688, 16.03},
    {"R143A.FLD", 6, 345.857, 5128.45, 2.664780959919923, 0.381, -116968.31229953805, 19.95},
    {"R1234YF.FLD", 5, 367.85, 4180.0, 3.392, 0.4, 3.384, 2.1},
    {"R1234ZEE.FLD", 6, 382.52, 4290.0, -8.42282936179494, 0.07, 2436.2254360953007, 25.0},
    {"R22.FLD", 6, 369.295, 6058.220000000001, 1.854194439375902, 0.351, -39.819978547168276, 16.221},
    {"PROPANE.FLD", 6, 369.89, 5000.000000000001, 2.104068052280433, 0.368, -70.9402469085883, 17.001},
    {"ISOBUTAN.FLD", 6, 407.817, 3879.756788283995, 2.0418147224188545, 0.356, -6.816247938174933, 18.441},
    {"NITROGEN.FLD", 6, 126.192, 11183.901464580624, 3.423788275604014, 0.396, -0.6241396008655289, 2.819},
};
// The rhoV equations.
constexpr AncillaryCase kVapourDensity[] = {
    {"R134A.FLD", 6, 374.21, 5017.053, -5.147386240766544, 0.476, 64.0, 13.463},
    {"R32.FLD", 6, 351.255, 8150.084599999999, -0.06522522852577171, 0.069, -1525.315265366156, 16.085},
    {"R125.FLD", 6, 339.173, 4779.0, -2.0301408267555248, 0.352, -67300.56720486972, 18.158},
    {"R143A.FLD", 6, 345.857, 5128.45, -6.218069939810391, 0.454, 29.108143754921628, 5.478},
    {"R1234YF.FLD", 6, 367.85, 4180.0, -3.616, 0.426, -115.53, 15.0},
    {"R1234ZEE.FLD", 6, 382.52, 4290.0, 1.9861295422409955, 0.10500000000000001, -5.765500312051858, 4.166666666666667},
    {"R22.FLD", 6, 369.295, 6058.220000000001, -1.7899191799956613, 0.343, 3.499235901423112, 11.11},
    {"PROPANE.FLD", 6, 369.89, 5000.000000000001, -3.401360845132903, 0.431, -15.298907422332046, 19.706},
    {"ISOBUTAN.FLD", 6, 407.817, 3879.756788283995, -2.8656855559386294, 0.37, 0.14361022568133902, 10.717},
    {"NITROGEN.FLD", 6, 126.192, 11183.901464580624, -2.412387653165135, 0.369, 1.2673447905058262, 6.303},
};

void read_section(const std::string& path, const std::string& kind, const std::string& model, int mode, int& ierr,
                  std::string& herr) {
  // ASSERT_TRUE leaves only this helper, not the test. If the section cannot be opened, RDANC does
  // not run and ierr keeps the caller's starting value, which then fails the caller's own check.
  platform::LineReader unit;
  ASSERT_TRUE(open_section(unit, path, kind, model)) << path << " " << kind;
  RDANC(unit, kSlot, mode, ierr, herr);
}

// block refers to the live store, so the checks at the end see what RDANC has written during this
// call. mode must be the one that fills this block: 2 for ps, 3 for dl, 4 for dv.
void check_ancillary(const AncillaryCase& c, const char* kind, int mode, const AncillaryBlock& block) {
  SCOPED_TRACE(std::string(c.file) + " " + kind);
  prepare_slot(kSlot, c.file);
  // The model code of each file (PS5, DL1, DV5 or DV3) is found by its kind alone.
  platform::LineReader probe(fluid_path(c.file));
  std::string line, model;
  // Looks for the line that starts the section, such as #PS, and takes the line after it as the
  // model code. Without such a line model stays empty.
  while (probe.read_line(line)) {
    if (three(line) == three(std::string("#") + kind) && probe.read_line(model)) break;
  }
  // The sentinel and the stale text show whether RDANC sets its outputs on success, rather than
  // leaving what the caller had.
  int ierr = kErrorNotSet;
  std::string herr = "stale";
  read_section(fluid_path(c.file), kind, three(model), mode, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_EQ(block.nterms[kI][1], c.terms);
  EXPECT_TRUE(same_number(block.tred[kI], c.tred));
  // The table keeps the published SI values. For R32 the stored 5782 kPa x 1000 gives 5782000 Pa,
  // and 8.1500846 mol/dm3 gives 8150.0846 mol/m3.
  EXPECT_TRUE(same_number(block.vred[kI] * 1000.0, c.vred));  // kPa and mol/dm3 in the files
  EXPECT_TRUE(same_number(block.coef[kI][1], c.a_first));
  EXPECT_TRUE(same_number(block.expo[kI][1], c.t_first));
  // Terms are stored from index 1, so the number of terms is also the index of the last one.
  // Checking both ends shows that no row was skipped or read twice in between.
  EXPECT_TRUE(same_number(block.coef[kI][static_cast<std::size_t>(c.terms)], c.a_last));
  EXPECT_TRUE(same_number(block.expo[kI][static_cast<std::size_t>(c.terms)], c.t_last));
}

TEST(AncillarySections, VapourPressureOfEveryProjectFluid) {
  for (const AncillaryCase& c : kVapourPressure) check_ancillary(c, "PS", 2, ANCCOEF->ps);
}

TEST(AncillarySections, SaturatedDensitiesOfEveryProjectFluid) {
  // Both densities are read by the same routine, and the mode alone decides which block receives
  // the coefficients.
  for (const AncillaryCase& c : kLiquidDensity) check_ancillary(c, "DL", 3, ANCCOEF->dl);
  for (const AncillaryCase& c : kVapourDensity) check_ancillary(c, "DV", 4, ANCCOEF->dv);
}

// Published surface tension sigma = sum a_k (1 - T/Tc)^n_k.
struct SurfaceTensionCase {
  // For a fluid with one term the first and last entries are the same pair.
  const char* file;
  int terms;
  double a_first, n_first, a_last, n_last;
};
constexpr SurfaceTensionCase kSurfaceTension[] = {
    {"R134A.FLD", 1, 0.05801, 1.241, 0.05801, 1.241},
    {"R32.FLD", 1, 0.07147, 1.246, 0.07147, 1.246},
    {"R125.FLD", 1, 0.05252, 1.237, 0.05252, 1.237},
    {"R143A.FLD", 1, 0.0537, 1.25, 0.0537, 1.25},
    {"R1234YF.FLD", 1, 0.06274, 1.394, 0.06274, 1.394},
    {"R1234ZEE.FLD", 2, 0.06158, 1.281, 0.8247, 6.505},
    {"R22.FLD", 2, 3.0587, 1.41809, -2.99856, 1.42291},
    {"PROPANE.FLD", 2, 0.05334, 1.235, -0.01748, 4.404},
    {"ISOBUTAN.FLD", 2, -0.01639, 2.102, 0.06121, 1.304},
    {"NITROGEN.FLD", 1, 0.02898, 1.246, 0.02898, 1.246},
};

TEST(AncillarySections, SurfaceTensionOfEveryProjectFluid) {
  for (const SurfaceTensionCase& c : kSurfaceTension) {
    SCOPED_TRACE(c.file);
    prepare_slot(kSlot, c.file);
    int ierr = kErrorNotSet;
    std::string herr;
    // Mode 7 has its own arrays, nsigma, sigma0 and sigexp, instead of an AncillaryBlock.
    read_section(fluid_path(c.file), "STN", "ST1", 7, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    EXPECT_EQ(ANCCOEF->nsigma[kI], c.terms);
    EXPECT_TRUE(same_number(ANCCOEF->sigma0[kI][1], c.a_first));
    EXPECT_TRUE(same_number(ANCCOEF->sigexp[kI][1], c.n_first));
    EXPECT_TRUE(same_number(ANCCOEF->sigma0[kI][static_cast<std::size_t>(c.terms)], c.a_last));
    EXPECT_TRUE(same_number(ANCCOEF->sigexp[kI][static_cast<std::size_t>(c.terms)], c.n_last));
  }
}

// Published melting lines, written as p/p0 = 1 + a ((T/T0)^t - 1) in three
// terms: the constant 1 (for propane the published p0), -a and a at exponent t.
struct MeltingCase {
  const char* file;
  double t0;       // K
  double a;        // a, or for the Simon form of propane a in Pa
  double t;
  // For propane 718000000 Pa / 1000 = 718000, the coefficient for pressures in kPa. The other two
  // values of a are ratios and need no conversion.
  double scale;    // divisor from the published a to the stored coefficient
};
constexpr MeltingCase kMelting[] = {
    {"PROPANE.FLD", 85.525, 718000000.0, 1.283, 1000.0},  // Simon form, a in Pa, p0 = 1 kPa
    {"ISOBUTAN.FLD", 113.73, 1953637130.9, 6.12, 1.0},
    {"NITROGEN.FLD", 63.151, 12798.61, 1.78963, 1.0},
};

TEST(AncillarySections, MeltingLines) {
  for (const MeltingCase& c : kMelting) {
    SCOPED_TRACE(c.file);
    prepare_slot(kSlot, c.file);
    int ierr = kErrorNotSet;
    std::string herr;
    read_section(fluid_path(c.file), "MLT", "ML1", 5, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    // All three terms belong to the first group.
    EXPECT_EQ(ANCCOEF->mlt.nterms[kI][1], 3);
    EXPECT_TRUE(same_number(ANCCOEF->mlt.tred[kI], c.t0));
    // Terms 2 and 3 carry the same size with opposite signs. At T = T0 they cancel and only the
    // constant term is left, so the line passes through its reference pressure.
    EXPECT_TRUE(same_number(ANCCOEF->mlt.coef[kI][2], -c.a / c.scale));
    EXPECT_TRUE(same_number(ANCCOEF->mlt.coef[kI][3], c.a / c.scale));
    EXPECT_TRUE(same_number(ANCCOEF->mlt.expo[kI][3], c.t));
  }
}

// A section body held in memory, positioned at its first line.
platform::LineReader body(const std::string& text) { return platform::LineReader::from_text("crafted.fld", text); }
// Four lines that RDANC passes over before the reducing values. Every crafted body needs them, or
// its own data would be taken for them.
const std::string kFourLines = "100\n500\n0\n0\n";

TEST(AncillarySections, ReadsOnlyTheAnnouncedTermsAndIgnoresComments) {
  prepare_slot(kSlot, "CRAFTED");
  // After the four lines come the reducing values and the term counts. The two term rows try a
  // comma as separator, a comment after "!" and a surplus third number, and the last row lies
  // beyond the count of 2.
  auto unit = body(kFourLines + "300 4000\n2 0 0\n-7.86, 1.0 !first term\n1.5 1.5 9.9\n3.3 4.4\n");
  int ierr = kErrorNotSet;
  std::string herr;
  RDANC(unit, kSlot, 2, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ANCCOEF->ps.coef[kI][1], -7.86);
  EXPECT_EQ(ANCCOEF->ps.expo[kI][1], 1.0);
  EXPECT_EQ(ANCCOEF->ps.expo[kI][2], 1.5);
  std::string next;
  ASSERT_TRUE(unit.read_line(next));
  EXPECT_EQ(next, "3.3 4.4");  // the line after the terms is left for the section scan
}

TEST(AncillarySections, MeltingLineReadsAllThreeGroups) {
  prepare_slot(kSlot, "CRAFTED");
  // The counts 1, 1 and 2 announce four terms, so the fifth row is surplus.
  auto unit = body(kFourLines + "90 1\n1 1 2\n1 0\n2 1\n3 2\n4 3\n5 4\n");
  int ierr = kErrorNotSet;
  std::string herr;
  RDANC(unit, kSlot, 5, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ANCCOEF->mlt.nterms[kI][2], 1);
  EXPECT_EQ(ANCCOEF->mlt.nterms[kI][3], 2);
  // The groups lie one after another in the same arrays. Term 4 is the second term of the third
  // group and holds the row "4 3".
  EXPECT_EQ(ANCCOEF->mlt.coef[kI][4], 4.0);
  EXPECT_EQ(ANCCOEF->mlt.expo[kI][4], 3.0);
}

TEST(AncillarySections, DielectricTermsOfFourGroups) {
  prepare_slot(kSlot, "CRAFTED");
  // The counts 1, 2, 0 and 1 give four rows of four numbers each. The third group is empty, so the
  // fourth row belongs to the fourth group.
  auto unit = body(kFourLines + "273.16 1000 1\n1 2 0 1\n1 0 1 0\n2 1 1 0\n3 1 2 0\n4 0 1 2.5\n");
  int ierr = kErrorNotSet;
  std::string herr;
  RDANC(unit, kSlot, 8, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ANCCOEF->rde1[kI], 273.16);
  EXPECT_EQ(ANCCOEF->nde[kI][4], 1);
  EXPECT_EQ(ANCCOEF->cde[kI][4], 4.0);
  // The last number of the row "4 0 1 2.5".
  EXPECT_EQ(ANCCOEF->ede[kI][4], 2.5);
}

TEST(AncillarySections, UnknownKindSkipsFourLinesOnly) {
  auto unit = body(kFourLines + "not read\n");
  int ierr = kErrorNotSet;
  std::string herr = "stale";
  RDANC(unit, kSlot, 9, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(unit.line_number(), 4);
}

// Crafted faulty sections: each gives error 102 naming the component, and a
// count over the store leaves the store as it was.
struct FaultCase {
  // fixture is a file under sections, and kind, model and mode must fit together as for a real
  // fluid file.
  const char* fixture;
  const char* kind;
  const char* model;
  int mode;
};
// The same three faults for both ways of storing: a number that cannot be read, an end of file
// inside the section and a count larger than the store.
constexpr FaultCase kFaults[] = {
    {"ps_bad_number.fld", "PS", "PS5", 2},   {"ps_early_end.fld", "PS", "PS5", 2},
    {"ps_too_many.fld", "PS", "PS5", 2},     {"stn_bad_number.fld", "STN", "ST1", 7},
    {"stn_early_end.fld", "STN", "ST1", 7},  {"stn_too_many.fld", "STN", "ST1", 7},
};

TEST(AncillarySections, FaultsAreError102ForTheComponent) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.fixture);
    prepare_slot(kSlot, "CRAFTED");
    // The store is global and other tests fill this slot, so the counts are cleared first.
    // Otherwise the zeros expected below for an excessive count could not be told from leftovers.
    ANCCOEF->ps.nterms[kI] = {};
    ANCCOEF->ps.tred[kI] = 0.0;
    ANCCOEF->nsigma[kI] = 0;
    int ierr = 0;
    std::string herr;
    read_section(fixture_path(std::string("sections/") + c.fixture), c.kind, c.model, c.mode, ierr, herr);
    EXPECT_EQ(ierr, kFileError);
    // Only the start of the message is fixed. It must carry the slot number and the name given to
    // prepare_slot.
    EXPECT_TRUE(platform::trim_right(herr).starts_with("[SETUP error 102] Error in file or premature end of file for component 3: CRAFTED (")) << platform::trim_right(herr);
    // The error record keeps where the fault lies.
    EXPECT_NE(ERRTXT.hstr2.find(std::string(c.fixture) + ", line "), std::string::npos) << ERRTXT.hstr2;
    // Only an excessive count is required to leave the store alone. With the other two faults,
    // values read before the fault may already be stored, so nothing is checked for them.
    if (std::string(c.fixture).find("too_many") != std::string::npos) {
      EXPECT_EQ(ANCCOEF->ps.nterms[kI][1], 0);
      EXPECT_EQ(ANCCOEF->ps.tred[kI], 0.0);
      EXPECT_EQ(ANCCOEF->nsigma[kI], 0);
    }
  }
}

TEST(AncillarySections, SlotBeyondTheComponentsIsRejected) {
  prepare_slot(21, "REFERENCE");
  // The body itself is well formed, with one announced term and one row, so the slot number is the
  // only reason for the error.
  auto unit = body(kFourLines + "300 4000\n1 0 0\n1 1\n");
  int ierr = 0;
  std::string herr;
  RDANC(unit, 21, 2, ierr, herr);
  EXPECT_EQ(ierr, kFileError);
}

}  // namespace
}  // namespace valmeko
