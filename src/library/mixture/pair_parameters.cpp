// SETKTV, GETKTV, GETFIJ and BNCNAM.
#include "library/mixture/pair_parameters.h"

#include <algorithm>

#include "library/mixture/hmx_file.h"
#include "library/mixture/hmx_model.h"
#include "library/mixture/pair_assignment.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {
namespace {

// Changes and reports the binary parameters of the current mixture. SETKTV writes the pair tables,
// or the kij tables of a Peng-Robinson mixture, and then has the derived constants and caches
// renewed; GETKTV reads the same tables back, and GETFIJ gives a departure model's defaults.
// Parameters have a direction, so SETKTV accepts a pair only in its fitted order, which BNCNAM
// reports.
std::size_t u(int k) { return static_cast<std::size_t>(k); }
bool peng_robinson_mixture() { return LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3; }

bool fitted_order(int i, int j) {
  if (i == j) return true;
  // Tables hold the pair with the lower index first. With pairrev[1][2] = 1 the order (2, 1) is
  // the fitted one and (1, 2) is not.
  return i < j ? MIXPAIRS->pairrev[u(i)][u(j)] == 0 : MIXPAIRS->pairrev[u(j)][u(i)] == 1;
}

// Short name up to its first two consecutive blanks.
std::string short_name(int k) {
  const std::string& name = FLDTEXT.hname[u(k)];
  // Without two consecutive blanks find gives npos, and substr returns the whole name.
  return name.substr(0, name.find("  "));
}

void record_mixing_rule_not_found(const char* tag) {
  int ierr = 0;
  std::string herr;
  ERRSET(kMixingRuleNotFound, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace

void SETKTV(int i, int j, const std::string& modelcode, const PairValues& params, const std::string&, int& ierr,
            std::string& herr) {
  ierr = 0;
  herr.clear();
  const int a = std::min(i, j), b = std::max(i, j);
  const int nc = FLDCONST.nc;
  if (nc < 2) return ERRSET(kPureFluidInUse, 0, "SETKTV", "", 0.0, 0.0, 0.0, ierr, herr);
  if (a == b || a < 1 || b > nc) return ERRSET(kPairNotChangeable, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
  RESETL(kResetCaches);
  ResetSaturationState(kResetCaches);  // saturation results of the old parameters are stale
  if (peng_robinson_mixture()) {
    SETMIXMOD(modelcode);
    PRKIJS->prkij2[u(i)][u(j)] = PRKIJS->prkij2[u(j)][u(i)] = params;
    // With another kijzero the working table holds zeros or estimates, so the new values go to
    // prkij2 alone.
    if (FLDMISC.kijzero == 0) PRKIJS->fprkij[u(i)][u(j)] = PRKIJS->fprkij[u(j)][u(i)] = params;
    return;
  }
  LIBFLAGS.refstored = false;
  MIXMODEL.hrefstored.clear();
  // Stored codes have no trailing blanks, so they are cut here before the comparison. For a blank
  // code npos + 1 wraps to 0 and gives an empty string.
  const std::string code = modelcode.substr(0, std::min<std::size_t>(3, modelcode.find_last_not_of(' ') + 1));
  if (code == "RST" || code == "rst") {
    ierr = 0;
    herr.clear();
    // The whole mixture is set up again from the file named in entry 0, not just this pair. This
    // comes before the order check, so RST works for (i, j) and (j, i) alike.
    return SETHMX(MIXPAIRS->pairsource[0], ierr, herr);
  }
  if (!fitted_order(i, j)) return ERRSET(kPairOrderReversed, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
  MixPairs& mp = *MIXPAIRS;
  const std::size_t sa = u(a), sb = u(b);
  for (std::size_t k = 1; k <= kPairValues; ++k) {
    mp.pairpar[sa][sb][k] = params[k];
    mp.pairbeta[sa][sb][k] = k <= 4 ? 1.0 : 0.0;
  }
  // For the order (2, 1), values 1 and 3 belong in pairbeta, as assign_stored_pair leaves them for
  // a reversed pair of class 3000, 4000 or 5000.
  if (j < i) {
    for (std::size_t k : {std::size_t{1}, std::size_t{3}}) {
      mp.pairbeta[sa][sb][k] = params[k];
      mp.pairpar[sa][sb][k] = 1.0;
    }
  }
  const int p = PairNumber(a, b, nc);
  mp.pairref[u(p)] = "The binary parameter(s) for (" + short_name(a) + "+" + short_name(b) +
                     ") have been modified from their original values.";
  if (code != mp.paircode[sa][sb]) {
    mp.paircode[sa][sb] = code;
    SelectDepartureModel(a, b);
  }
  // Must follow the parameter and model changes it combines. The departure cache is keyed by tau
  // and delta, not by parameters, so without the reset below it could answer with old terms.
  if (nc > 1) CMBHMX();
  ResetDepartureCache();
}

void GETKTV(int i, int j, std::string& modelcode, PairValues& params, std::string& mixfile, ParameterNames& names,
            std::string& reftext, std::string& description) {
  for (std::string& name : names) name.clear();
  if (peng_robinson_mixture()) {
    modelcode = MIXMODEL.heos.substr(0, 3);
    if (i >= 1 && j >= 1 && i <= static_cast<int>(kMaxComponents) && j <= static_cast<int>(kMaxComponents))
      params = PRKIJS->prkij2[u(i)][u(j)];
    mixfile = MIXPAIRS->pairsource[0];
    names[1] = "kij";
    reftext.clear();
    description.clear();
    return;
  }
  // Neutral values are set first, so the early returns below still give defined parameters.
  params = {0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0};
  const int a = std::min(i, j), b = std::max(i, j);
  const int nc = FLDCONST.nc;
  if (a < 1 || b > nc) return record_mixing_rule_not_found("GETKTV");
  const MixPairs& mp = *MIXPAIRS;
  const std::size_t sa = u(a), sb = u(b);
  const int p = a < b ? PairNumber(a, b, nc) : 0;
  reftext = a < b ? mp.pairref[u(p)].substr(0, 251) : "trivial case-identical components";
  modelcode = mp.paircode[sa][sb].substr(0, 3);
  mixfile = mp.pairsource[u(p)];
  const int m = a < b ? mp.pairmodel[sa][sb] : 0;
  // Identical components also end here, after the code, source and reference text are filled, with
  // the neutral parameters.
  if (m <= 0 || m > static_cast<int>(kMaxDepartureModels)) return record_mixing_rule_not_found("GETKTV");
  description = MXMSTORE->mxmdesc[u(m)];
  names = MXMSTORE->mxmparname[u(m)];
  params = mp.pairpar[sa][sb];
  const int cls = mp.pairclass[sa][sb];
  // Undoes the move to pairbeta, so the values come back as fitted, whichever order the caller
  // asked for.
  if ((cls == 3000 || cls == 4000 || cls == 5000) && mp.pairrev[sa][sb] == 1) {
    params[1] = mp.pairbeta[sa][sb][1];
    params[3] = mp.pairbeta[sa][sb][3];
  }
}

void GETFIJ(const std::string& modelcode, PairValues& params, ParameterNames& names, std::string& description) {
  const std::string code = modelcode.substr(0, std::min<std::size_t>(3, modelcode.find_last_not_of(' ') + 1));
  for (int m = 1; m <= MXMSTORE->nmxm && m <= static_cast<int>(kMaxDepartureModels); ++m) {
    if (MXMSTORE->mxmcode[u(m)] != code) continue;
    description = MXMSTORE->mxmdesc[u(m)];
    names = MXMSTORE->mxmparname[u(m)];
    params = MXMSTORE->mxmdefault[u(m)];
    return;
  }
  // The outputs are left untouched when no model has the code.
  record_mixing_rule_not_found("GETFIJ");
}

void BNCNAM(int i, int j, std::string& hash1, std::string& hash2, int& fitted, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const auto valid = [](int k) { return k >= 1 && k <= static_cast<int>(kMaxComponents); };
  hash1 = valid(i) ? FLDTEXT.hhash[u(i)] : std::string();
  hash2 = valid(j) ? FLDTEXT.hhash[u(j)] : std::string();
  // An index out of range gives 0 and an empty hash, not an error; a valid component paired with
  // itself gives 1.
  fitted = valid(i) && valid(j) && fitted_order(i, j) ? 1 : 0;
}

}  // namespace valmeko
