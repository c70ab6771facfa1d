// The less-travelled flashes against an independent implementation of the same
// equations: states just inside and on the saturation lines, at very low
// density, the second roots of TH and TS, water below its triple point, and
// states that some flashes refused or answered loosely. Each row of
// tests/data/flash/flash_hunt_states.csv gives the inputs exactly as passed,
// the true state and what a sound answer is (its "expected" column):
//   "1e-9"     every given output within 1e-9 (T and D relative, p relative to
//              max(p, 1e-3 D R T), h to max(|h|, R Tc), s to max(|s|, R),
//              q absolute), with a few outputs allowed less where the row says;
//   "refusal"  an error above 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "library/eos/critical.h"
#include "library/error_sentinel.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/interface/flags.h"
#include "library/properties/caloric.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/mixture_file.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_test_state.h"
#include "library/setup/switches.h"
#include "own_equilibrium.h"
#include "platform/files.h"

namespace valmeko {
namespace {

// One row of the file: its fields by column name.
struct Row : std::map<std::string, std::string> {};

// One line of a comma-separated file whose fields may be quoted ("a, b").
std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<Row> read_hunt_rows() {
  platform::LineReader in(std::string(TEST_DATA_DIR) + "/flash/flash_hunt_states.csv");
  EXPECT_TRUE(in.is_open());
  std::vector<std::string> header;
  std::vector<Row> rows;
  std::string line;
  while (in.read_line(line)) {
    const std::vector<std::string> fields = csv_fields(line);
    if (header.empty()) {
      header = fields;
      continue;
    }
    Row row;
    for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
    rows.push_back(row);
  }
  return rows;
}

double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
bool given(const Row& row, const std::string& key) { return row.count(key) && !row.at(key).empty(); }

// Loads the row's fluid: a pure fluid by name with its file's own gas
// constant, a blend by name with the default one.
CompVec load_fluid(const Row& row) {
  setup_test::fresh_library();
  CompVec z{};
  int ierr = kErrorNotSet;
  std::string herr;
  if (given(row, "mole_fractions")) {
    SETHPATH(PROJECT_DATA_DIR);
    SETMIXTURE(row.at("fluid"), z, ierr);
    EXPECT_LE(ierr, 0) << row.at("fluid");
    return z;
  }
  SETHPATH(std::string(PROJECT_DATA_DIR) + "/fluids");
  FileNameList files;
  files.fill("");
  files[1] = row.at("fluid");
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  int kflag = 0;
  FLAGS("GAS CONSTANT", 2, kflag, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  z[1] = 1.0;
  return z;
}

struct Answer {
  double T = 0, P = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = kErrorNotSet;
  std::string herr;
};

Answer call_flash(const Row& row, const CompVec& z) {
  Answer a;
  const std::string& routine = row.at("routine");
  const double a1 = number(row.at("in1_value")), a2 = number(row.at("in2_value"));
  const int kr = given(row, "kr") ? std::atoi(row.at("kr").c_str()) : 1;
  if (routine == "TPFLSH") {
    a.T = a1, a.P = a2;
    TPFLSH(a.T, a.P, z, a.D, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "TDFLSH") {
    a.T = a1, a.D = a2;
    TDFLSH(a.T, a.D, z, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "PDFLSH") {
    a.P = a1, a.D = a2;
    PDFLSH(a.P, a.D, z, a.T, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "THFLSH") {
    a.T = a1, a.h = a2;
    THFLSH(a.T, a.h, z, kr, a.P, a.D, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "TSFLSH") {
    a.T = a1, a.s = a2;
    TSFLSH(a.T, a.s, z, kr, a.P, a.D, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "DHFLSH") {
    a.D = a1, a.h = a2;
    DHFLSH(a.D, a.h, z, a.T, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "DSFLSH") {
    a.D = a1, a.s = a2;
    DSFLSH(a.D, a.s, z, a.T, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "HSFLSH") {
    a.h = a1, a.s = a2;
    HSFLSH(a.h, a.s, z, a.T, a.P, a.D, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "PHFLSH") {
    a.P = a1, a.h = a2;
    PHFLSH(a.P, a.h, z, a.T, a.D, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else if (routine == "PSFLSH") {
    a.P = a1, a.s = a2;
    PSFLSH(a.P, a.s, z, a.T, a.D, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.Cv, a.Cp, a.w, a.ierr, a.herr);
  } else {
    ADD_FAILURE() << "unknown routine " << routine;
  }
  return a;
}

// The relative tolerance the row allows an output ("D and P 1e-8" widens two,
// "; P 2e-8" the pressure alone).
double allowed(const std::string& expected, char output) {
  if (expected.find("D and P 1e-8") != std::string::npos && (output == 'D' || output == 'P')) return 1e-8;
  if (const auto at = expected.find("; P "); at != std::string::npos && output == 'P')
    return std::strtod(expected.c_str() + at + 4, nullptr);
  if (expected.find("1e-07 against this truth") != std::string::npos) return 1e-7;
  return 1e-9;
}

void expect_state(const Row& row, const CompVec& z, const Answer& a) {
  const std::string& expected = row.at("expected");
  const double R = 8.3144598;
  double tc = 0, pc = 0, dc = 0;
  int ierr = 0;
  std::string herr;
  CRITMX(z, tc, pc, dc, ierr, herr);
  auto value = [&](const char* key) { return given(row, key) ? number(row.at(key)) : 0.0; };
  auto near = [&](const char* key, double got, double scale, char output) {
    if (!given(row, key)) return;
    const double truth = number(row.at(key));
    EXPECT_LE(std::abs(got - truth) / scale, allowed(expected, output))
        << key << ": " << got << " where " << truth;
  };
  const double T = value("true_T_K"), D = value("true_rho_mol_per_dm3"), P = value("true_p_kPa");
  near("true_T_K", a.T, T, 'T');
  near("true_rho_mol_per_dm3", a.D, D, 'D');
  near("true_p_kPa", a.P, std::max(P, 1e-3 * D * R * T), 'P');
  near("true_h_J_per_mol", a.h, std::max(std::abs(value("true_h_J_per_mol")), R * tc), 'h');
  near("true_s_J_per_molK", a.s, std::max(std::abs(value("true_s_J_per_molK")), R), 's');
  if (given(row, "true_q")) {
    const double q = number(row.at("true_q"));
    const double scale = expected.find("q relative") != std::string::npos ? std::abs(q) : 1.0;
    EXPECT_LE(std::abs(a.q - q) / scale, 1e-9) << "q: " << a.q << " where " << q;
  }
}

// A row is named by its id and finding in GoogleTest's messages.
void PrintTo(const Row& row, std::ostream* os) { *os << "row " << row.at("id") << " (" << row.at("finding") << ")"; }

class FlashHunt : public ::testing::TestWithParam<Row> {
 protected:
  void TearDown() override { setup_test::fresh_library(); }
};

TEST_P(FlashHunt, AnswersAsTheIndependentStateOrRefuses) {
  const Row& row = GetParam();
  const std::string& expected = row.at("expected");
  SCOPED_TRACE(row.at("id") + " " + row.at("finding") + " " + row.at("fluid") + " " + row.at("routine") + ": " +
               row.at("note"));
  const CompVec z = load_fluid(row);
  if (given(row, "mole_fractions")) {
    // The listed mole fractions are those the library holds for the blend.
    std::stringstream list(row.at("mole_fractions"));
    std::string item;
    for (int i = 1; std::getline(list, item, ';'); ++i) {
      EXPECT_NEAR(z[static_cast<std::size_t>(i)], number(item.substr(item.find('=') + 1)), 1e-15);
    }
  }
  const Answer a = call_flash(row, z);
  if (expected.rfind("refusal", 0) == 0) {
    EXPECT_GT(a.ierr, 0) << "answered T " << a.T << " P " << a.P << " D " << a.D;
    return;
  }
  if (expected.find("or refusal") != std::string::npos && a.ierr > 0) {
    if (expected.find("refusal 260") != std::string::npos) {
      EXPECT_EQ(a.ierr, kEnthalpyEntropyUnsolved) << a.herr;
    }
    return;
  }
  ASSERT_LE(a.ierr, 0) << a.herr;
  if (expected.find("h reproduced to 1e-12") != std::string::npos) {
    // h hardly depends on D here: the answer must be a root, not the truth's D.
    EXPECT_GT(a.D, 0.0);
    double h = 0;
    HOFTD(a.T, a.D, z, h);
    EXPECT_LE(std::abs(h - number(row.at("in2_value"))), 1e-12 * std::abs(h));
    return;
  }
  expect_state(row, z, a);
  if (expected.find("own phase equilibrium") != std::string::npos) {
    // The truth's phase split meets the library's equations less closely than
    // the answer must: the answer against those equations themselves.
    const bool given_h = row.at("in2") == "h";
    const flash_test::TwoPhaseAnswer own{a.T, a.P, a.Dl, a.Dv, a.q, a.x, a.y};
    const int icode = given_h ? kLetterEnthalpy : kLetterEntropy;
    EXPECT_LE(flash_test::OwnEquilibriumMiss(own, z, number(row.at("in1_value")), icode, number(row.at("in2_value"))),
              1e-9);
  }
}

std::string row_name(const ::testing::TestParamInfo<Row>& info) {
  return "row" + info.param.at("id") + "_" + info.param.at("finding");
}

INSTANTIATE_TEST_SUITE_P(Rows, FlashHunt, ::testing::ValuesIn(read_hunt_rows()), row_name);

}  // namespace
}  // namespace valmeko
