// Reading HMX.BNC through SETUP: the project's file, missing pairs, a missing
// file, and the errors of the head, the pair blocks and the departure models.
#include "library/mixture/hmx_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "library/mixture/mixture_stores.h"
#include "library/mixture/pair_parameters.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "mixture_fixture.h"

namespace valmeko {
namespace {

using mixture_test::file_head;
using mixture_test::kBasicModels;
using mixture_test::MixtureSetup;

// Reducing values of the fluids' equations of state and the linear-rule
// parameters xi [K], zeta [dm3/mol] of the pairs (R32/R125, R32/R134a, R125/R134a).
constexpr double kT32 = 351.255, kD32 = 8.1500846;
constexpr double kT125 = 339.173, kD125 = 4.779;
constexpr double kT134 = 374.18, kD134 = 4.978830171;  // R134a reduces with 374.18 K, not Tc

double gamma_t(double ti, double tj, double xi) { return (ti + tj + xi) / (2.0 * std::sqrt(ti * tj)); }
double gamma_v(double di, double dj, double zeta) {
  const double vij = std::pow(std::cbrt(1.0 / di) + std::cbrt(1.0 / dj), 3) / 8.0;
  return (1.0 / di + 1.0 / dj + zeta) / (2.0 * vij);
}

using HmxFile = MixtureSetup;

TEST_F(HmxFile, ProjectFileFillsThePairTables) {
  std::string herr;
  ASSERT_EQ(setup({"R32.FLD", "R125.FLD", "R134A.FLD"}, herr), 0) << herr;
  EXPECT_EQ(LIBFLAGS.bncread, 1);
  EXPECT_EQ(LIBFLAGS.mxmread, 1);
  EXPECT_EQ(LIBFLAGS.bncversion, 4.0);
  struct Expected {
    int i, j;
    const char* code;
    double gt, gv, f;
    int terms;
  };
  const Expected pairs[] = {
      {1, 2, "KWR", gamma_t(kT32, kT125, 28.95), gamma_v(kD32, kD125, -6.008e-3), 1.0, 8},
      {1, 3, "KWS", gamma_t(kT32, kT134, 7.909), gamma_v(kD32, kD134, -2.039e-3), 1.0, 4},
      {2, 3, "KWT", gamma_t(kT125, kT134, -0.4326), gamma_v(kD125, kD134, -3.453e-4), 1.0, 4},
  };
  for (const Expected& e : pairs) {
    SCOPED_TRACE(e.code);
    const auto a = static_cast<std::size_t>(e.i), b = static_cast<std::size_t>(e.j);
    EXPECT_EQ(MIXPAIRS->paircode[a][b], e.code);
    EXPECT_EQ(MIXPAIRS->pairclass[a][b], 3000);
    EXPECT_EQ(MIXPAIRS->pairdepclass[a][b], 3000);
    EXPECT_EQ(MIXPAIRS->pairmatch[a][b], 1);
    EXPECT_EQ(MIXPAIRS->pairrev[a][b], 0);
    EXPECT_EQ(MIXPAIRS->pairpar[a][b][1], 1.0);
    EXPECT_NEAR(MIXPAIRS->pairpar[a][b][2], e.gt, 1e-15);
    EXPECT_EQ(MIXPAIRS->pairpar[a][b][3], 1.0);
    EXPECT_NEAR(MIXPAIRS->pairpar[a][b][4], e.gv, 1e-15);
    EXPECT_EQ(MIXPAIRS->pairpar[a][b][5], e.f);
    EXPECT_EQ(MIXPAIRS->pairnterm[a][b][1], e.terms);
    ASSERT_GT(MIXPAIRS->pairmodel[a][b], 0);
    EXPECT_EQ(MXMSTORE->mxmcode[static_cast<std::size_t>(MIXPAIRS->pairmodel[a][b])], e.code);
    EXPECT_GT(MIXPAIRS->depslot[a][b], 0);
  }
  EXPECT_EQ(MIXPAIRS->paircoef[1][2][3][1], 0.61007);  // third R32/R125 term: n, t, d, l
  EXPECT_EQ(MIXPAIRS->paircoef[1][2][3][2], 1.9);
  EXPECT_EQ(MIXPAIRS->paircoef[1][2][3][3], 1.0);
  EXPECT_EQ(MIXPAIRS->paircoef[1][2][3][4], 2.0);
  EXPECT_GT(MXMSTORE->ixr0, 0);
  EXPECT_GT(MXMSTORE->ilj6, 0);

  // The pair named the other way round: reversed, parameters of the fitted order.
  ASSERT_EQ(setup({"R125.FLD", "R32.FLD"}, herr), 0) << herr;
  EXPECT_EQ(MIXPAIRS->pairmatch[1][2], 2);
  EXPECT_EQ(MIXPAIRS->pairrev[1][2], 1);
  EXPECT_NEAR(MIXPAIRS->pairpar[1][2][2], gamma_t(kT32, kT125, 28.95), 1e-15);
  std::string code, source, ref, desc;
  PairValues params{};
  ParameterNames names;
  GETKTV(2, 1, code, params, source, names, ref, desc);
  EXPECT_EQ(code, "KWR");
  EXPECT_EQ(names[2], "GammaT");
  EXPECT_NE(ref.find("R32/R125"), std::string::npos) << ref;
  int fitted = -1, ierr = 0;
  std::string h1, h2;
  BNCNAM(2, 1, h1, h2, fitted, ierr, herr);
  EXPECT_EQ(fitted, 1);
  BNCNAM(1, 2, h1, h2, fitted, ierr, herr);
  EXPECT_EQ(fitted, 0);
}

// A pair that the file lacks is estimated (Lennard-Jones rule rewritten as
// reducing functions), with warning -117; the load still succeeds.
TEST_F(HmxFile, MissingPairIsEstimated) {
  std::string herr;
  const std::string text = file_head() + "?other pair\n75-10-5/811-97-2\nXR0  1 1 1 1 0 0\n!\n" + kBasicModels + "#END\n";
  ASSERT_EQ(setup_with_text({"R32.FLD", "R125.FLD"}, text, herr), -kMixingParametersMissing) << herr;
  EXPECT_NE(herr.find("[SETUP warning -117] Mixture data have not been fitted"), std::string::npos) << herr;
  EXPECT_EQ(FLDCONST.nc, 2);
  EXPECT_EQ(MIXPAIRS->pairsource[1], "estimated by ESTBNC");
  EXPECT_EQ(MIXPAIRS->paircode[1][2], "XR0");
  EXPECT_EQ(MIXPAIRS->pairclass[1][2], 4000);
  EXPECT_EQ(MIXPAIRS->depslot[1][2], 0);
  // The less polar R125 is the numerator: T = Tc125/Tc32, P = Pc125/Pc32, W = w125/w32.
  const double t = 339.173 / 351.255, p = 3617.7 / 5782.0, w = 0.3052 / 0.2769;
  const double lj = (40.4 - 25.03 * std::pow(2.0, t / (p * w))) / t;
  EXPECT_NEAR(MIXPAIRS->pairpar[1][2][2], gamma_t(kT32, kT125, lj), 1e-14);
  EXPECT_NEAR(MIXPAIRS->pairpar[1][2][4], gamma_v(kD32, kD125, 0.0), 1e-14);
  EXPECT_EQ(MIXPAIRS->pairpar[1][2][1], 1.0);
  EXPECT_EQ(MIXPAIRS->pairpar[1][2][5], 0.0);
}

// An identifier that cannot be read (0) matches no component, not even through
// the component's missing alternative identifier (also 0).
TEST_F(HmxFile, UnreadableIdentifiersMatchNothing) {
  std::string herr;
  const std::string text = file_head() + "nonsense/garbage\nKWR  1 1 1 1 1 0\n!\n" + kBasicModels + "#END\n";
  ASSERT_EQ(setup_with_text({"R32.FLD", "R125.FLD"}, text, herr), -kMixingParametersMissing) << herr;
  EXPECT_EQ(MIXPAIRS->pairmatch[1][2], 0);
  EXPECT_NE(herr.find("have not been fitted"), std::string::npos) << herr;  // not "alternative mixing rules"
  EXPECT_EQ(MIXPAIRS->pairsource[1], "estimated by ESTBNC");
}

TEST_F(HmxFile, MissingFileIsError101) {
  std::string herr;
  EXPECT_EQ(setup({"R32.FLD", "R125.FLD"}, "/nonexistent/folder/NOFILE.BNC", herr), kFileOpenFailed);
  EXPECT_NE(herr.find("[SETHMX error 101] Error in opening mixture file: /nonexistent/folder/NOFILE.BNC"),
            std::string::npos)
      << herr;
  EXPECT_EQ(FLDCONST.nc, 0);
  EXPECT_EQ(LIBFLAGS.bncread, 0);
}

std::string pairs(int n) {
  std::string text;
  for (int k = 0; k < n; ++k) text += "75-10-5/354-33-6\nXR0  1 1 1 1 0 0\n!\n";
  return text;
}

std::string model_with_counts(const std::string& counts, const std::string& rows) {
  return "#MXM\nKWX  test\n!\nBetaT    GammaT   BetaV    GammaV   Fij      not used\n 1 1 1 1 1 0\n" + counts + "\n" +
         rows;
}

struct BadFile {
  const char* what;
  std::string text;
  int ierr;
};

TEST_F(HmxFile, HeadBlockAndModelErrors) {
  const std::string pair = "75-10-5/354-33-6\nXR0  1 1 1 1 0 0\n!\n";
  std::string many_models;
  for (int m = 0; m < 41; ++m) many_models += model_with_counts(" 0 4 0 0 0 0 0", "");
  const BadFile cases[] = {
      {"empty file", "", kFileError},
      {"other model code", "AGA\n4.0\n", kMixtureFileModelMismatch},
      {"version not a number", "HMX\nfour\n", kFileError},
      {"no pair section", "HMX\n4.0\n", kMixtureFileReadError},
      {"END before the pairs", "HMX\n4.0\n#END\n", kMixtureFileReadError},
      {"model line with five numbers", file_head() + "75-10-5/354-33-6\nKWR  1 1 1 1 1\n!\n", kMixtureFileReadError},
      {"obsolete layout", file_head() + "75-10-5/354-33-6\nGE1  1 1 1 1 1 0\n!\n", kOldMixtureFile},
      {"no departure section", file_head() + pair, kMixtureFileReadError},
      {"more than 1500 pairs", file_head() + pairs(1501) + kBasicModels + "#END\n", kMixtureFileReadError},
      {"no END", file_head() + pair + kBasicModels, kMixtureFileReadError},
      {"41 models", file_head() + pair + many_models + "#END\n", kMixtureFileReadError},
      {"21 terms", file_head() + pair + model_with_counts(" 21 4 0 0 0 0 0", "") + "#END\n", kFileError},
      {"negative count", file_head() + pair + model_with_counts(" 1 4 0 -1 7 0 0", " 1 1 1 1\n") + "#END\n",
       kFileError},
      {"13 columns", file_head() + pair + model_with_counts(" 1 13 0 0 0 0 0", "") + "#END\n", kFileError},
      {"12 columns and the flag", file_head() + pair + model_with_counts(" 1 12 1 0 0 0 0", "") + "#END\n", kFileError},
      {"delta power 23", file_head() + pair + model_with_counts(" 1 4 0 0 0 0 0", " 1 1 1 23\n") + "#END\n",
       kFileError},
      {"negative delta power", file_head() + pair + model_with_counts(" 1 4 0 0 0 0 0", " 1 1 1 -1\n") + "#END\n",
       kFileError},
      {"row cut short", file_head() + pair + model_with_counts(" 1 4 0 0 0 0 0", " 1 1\n#END\n"), kFileError},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    setup_test::fresh_library();
    std::string herr;
    EXPECT_EQ(setup_with_text({"R32.FLD", "R125.FLD"}, c.text, herr), c.ierr) << herr;
    EXPECT_EQ(FLDCONST.nc, 0);
    EXPECT_LE(BNCSTORE->nbncpair, static_cast<int>(kMaxPairs));
    EXPECT_LE(MXMSTORE->nmxm, static_cast<int>(kMaxDepartureModels));
  }
}

// A block ends at a "?", "#" or "@" line, which the next step reads again: the
// reference text of the next pair, or the departure section.
TEST_F(HmxFile, BlockEndsAtCommentOrSectionLine) {
  const std::string text = file_head() +
                           "75-10-5/354-33-6\nTC1  1 2 3 4 5 6\nKWR  1 1.1 1 1.2 1 0\n"
                           "?reference of the second pair\n"
                           "75-10-5/811-97-2\nXR0  1 1.3 1 1.4 0 0\n"
                           "#MXM\nKWR  model\n!\nBetaT    GammaT   BetaV    GammaV   Fij      not used\n 1 1 1 1 1 0\n"
                           " 1 4 0 0 0 0 0\n 0.5 1 1 1\n" +
                           kBasicModels + "#END\n";
  std::string herr;
  ASSERT_EQ(setup_with_text({"R32.FLD", "R125.FLD", "R134A.FLD"}, text, herr), -kMixingParametersMissing)
      << herr;  // R125/R134a estimated
  EXPECT_EQ(BNCSTORE->nbncpair, 2);
  EXPECT_EQ(BNCSTORE->bncref[2], "reference of the second pair");
  EXPECT_EQ(BNCSTORE->bnctc[1][6], 6.0);
  EXPECT_EQ(BNCSTORE->bnctcform[1], 1);
  EXPECT_EQ(MXMSTORE->nmxm, 3);
  EXPECT_EQ(MIXPAIRS->pairpar[1][2][2], 1.1);
  EXPECT_EQ(MIXPAIRS->pairpar[1][3][4], 1.4);
  EXPECT_EQ(MIXPAIRS->pairmodel[1][2], 1);
}

// A line whose numbers cannot all be read is an error naming the file and the
// line; nothing of it is taken silently. Among them the project's own file
// with the R32/R125 term count written "8.0": read as no terms, the departure
// function would vanish and the R410A bubble pressure at 300 K fall by 16 %.
TEST_F(HmxFile, MalformedLinesNameTheFileAndLine) {
  std::ifstream in(std::string(PROJECT_DATA_DIR) + "/fluids/HMX.BNC");
  std::string project, line;
  int count_line = 0;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line == " 8 4 0 0 7 0 0" && count_line == 0) {
      line = " 8.0 4 0 0 7 0 0";
      count_line = n;
    }
    project += line + "\n";
  }
  ASSERT_GT(count_line, 0) << "the R32/R125 counts are not where the test expects them";
  const std::string pair = "75-10-5/354-33-6\n";  // line 7 after file_head()
  struct Malformed {
    const char* what;
    std::string text;
    int ierr, line;
  };
  const Malformed cases[] = {
      {"term count 8.0 in the project's file", project, kFileError, count_line},
      {"word in a TC line", file_head() + pair + "TC1  1 2 x 4 5 6\nXR0  1 1 1 1 0 0\n!\n" + kBasicModels + "#END\n",
       kMixtureFileReadError, 8},
      {"malformed number in a model line", file_head() + pair + "KWR  1 1.1.1 1 1 1 0\n!\n" + kBasicModels + "#END\n",
       kMixtureFileReadError, 8},
      {"malformed GG line", file_head() + pair + "GG1  1 2 3 4 5 6e\nXR0  1 1 1 1 0 0\n!\n" + kBasicModels + "#END\n",
       kMixtureFileReadError, 8},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.what);
    setup_test::fresh_library();
    std::string herr;
    EXPECT_EQ(setup_with_text({"R32.FLD", "R125.FLD"}, c.text, herr), c.ierr) << herr;
    EXPECT_NE(herr.find("TEST.BNC, line " + std::to_string(c.line) + ")"), std::string::npos) << herr;
    EXPECT_EQ(FLDCONST.nc, 0);
  }
}

}  // namespace
}  // namespace valmeko
