// Pair tables of the current mixture from the stores of HMX.BNC.
#include "library/mixture/pair_assignment.h"

#include <cmath>

#include "library/auxiliary/auxiliary_store.h"
#include "library/eos/peng_robinson.h"
#include "library/mixture/hmx_model.h"
#include "library/mixture/mixture_stores.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {
namespace {

// Fills the working pair tables of the current mixture, from stored pairs where component
// identifiers match and from estimates elsewhere. ResetPairTables must run first, because
// AssignMixturePairs takes class 0 as the sign that the look-up found nothing. The pairs are then
// looked up, estimated and rewritten in that order before CMBHMX derives its combined constants
// from the finished tables. A pair sits at [i][j] with i < j, and pairrev marks parameters that
// belong to the opposite order.
constexpr PairValues kNeutralParameters{0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0};
constexpr int kGergCharClass = 3000;
constexpr double kNoKij = 1e-20;

int nc() { return FLDCONST.nc; }
std::size_t u(int k) { return static_cast<std::size_t>(k); }

// Two identifiers match only when they are equal and known (0 is "no identifier").
bool same_id(int a, int b) { return a != 0 && a == b; }

// Match number of stored pair k for components (i, j): 1..8, 0 none. `primary`
// tests only matches 1 and 2, otherwise only 3..8.
int match_of(std::size_t k, int i, int j, bool primary) {
  const int p1 = BNCSTORE->bncid[k][1], p2 = BNCSTORE->bncid[k][2];
  const int hi = FLDCONST.hashnum[u(i)], hj = FLDCONST.hashnum[u(j)];
  const int ai = FLDCONST.altidnum[u(i)], aj = FLDCONST.altidnum[u(j)];
  if (primary) {
    if (same_id(hi, p2) && same_id(hj, p1)) return 2;
    if (same_id(hi, p1) && same_id(hj, p2)) return 1;
    return 0;
  }
  // The parity of the match number carries the order: odd when component i is the stored pair's
  // first fluid, even when it is the second. If i matches p2 by hashnum and j matches p1 by
  // altidnum, the result is 4, and assign_stored_pair sets pairrev from that.
  const bool tests[] = {same_id(hi, p1) && same_id(aj, p2), same_id(hi, p2) && same_id(aj, p1),
                        same_id(ai, p1) && same_id(hj, p2), same_id(ai, p2) && same_id(hj, p1),
                        same_id(ai, p1) && same_id(aj, p2), same_id(ai, p2) && same_id(aj, p1)};
  for (int m = 0; m < 6; ++m) {
    if (tests[m]) return m + 3;
  }
  return 0;
}

void set_symmetric(PairMatrix<double>& table, int i, int j, double value) {
  table[u(i)][u(j)] = value;
  table[u(j)][u(i)] = value;
}

void assign_stored_pair(int i, int j, std::size_t k, int match) {
  MixPairs& mp = *MIXPAIRS;
  const std::size_t a = u(i), b = u(j);
  const int p = PairNumber(i, j, nc());
  mp.pairmatch[a][b] = match;
  mp.pairrev[a][b] = match % 2 == 0 ? 1 : 0;
  mp.pairref[u(p)] = BNCSTORE->bncref[k];
  // Matches 3 to 8 rest on an alternative identifier and skip these values. Critical-line,
  // surface-tension and transport entries then keep what ResetPairTables left, and a kij of zero
  // is filled later by estimate_kij.
  if (match <= 2) {
    for (std::size_t n = 1; n <= kPairValues; ++n) {
      mp.pairtc[a][b][n] = BNCSTORE->bnctc[k][n];
      mp.pairvc[a][b][n] = BNCSTORE->bncvc[k][n];
      PRKIJS->prkij2[a][b][n] = PRKIJS->prkij2[b][a][n] = BNCSTORE->bncprkij[k][n];
      set_symmetric(ANCCOEF->stnpair[n], i, j, BNCSTORE->bncst[k][n]);
    }
    mp.pairtcform[a][b] = BNCSTORE->bnctcform[k];
    mp.pairvcform[a][b] = BNCSTORE->bncvcform[k];
    for (std::size_t n = 1; n <= kTransportPairValues; ++n) set_symmetric(TRNBNC->trnpair[n], i, j, BNCSTORE->bnctrn[k][n]);
  }
  mp.pairclass[a][b] = BNCSTORE->bncclass[k][1];
  mp.pairdepclass[a][b] = BNCSTORE->bncclass[k][2];
  mp.paircode[a][b] = BNCSTORE->bnccode[k];
  mp.pairpar[a][b] = BNCSTORE->bncpar[k];
  mp.pairbeta[a][b] = kNeutralParameters;
  // Class, code and values are replaced together, ahead of the reversal below, which chooses its
  // action by the final class.
  if (LIBFLAGS.gergactive && BNCSTORE->bncggchar[k] > 0) {
    mp.pairclass[a][b] = BNCSTORE->bncggclass[k][1];
    mp.pairdepclass[a][b] = BNCSTORE->bncggclass[k][2];
    mp.paircode[a][b] = std::string("KW") + static_cast<char>(BNCSTORE->bncggchar[k]);
    mp.pairpar[a][b] = BNCSTORE->bncgg[k];
  }
  // Values fitted for (j, i) are turned round. Classes 3000, 4000 and 5000 move values 1 and 3 to
  // pairbeta and leave 1 behind: 1.1, 1.2, 0.9, 1.3 becomes 1, 1.2, 1, 1.3 with pairbeta[1] = 1.1
  // and pairbeta[3] = 0.9. GETKTV puts them back when it reports the pair.
  if (mp.pairrev[a][b] == 1) {
    PairValues& par = mp.pairpar[a][b];
    const int cls = mp.pairclass[a][b];
    if (cls == 1000 || cls == 2000) {
      std::swap(par[4], par[5]);
    } else if (cls == 3000 || cls == 4000 || cls == 5000) {
      mp.pairbeta[a][b][1] = par[1];
      mp.pairbeta[a][b][3] = par[3];
      par[1] = par[3] = 1.0;
    }
  }
  SelectDepartureModel(i, j);
}

void look_up_pair(int i, int j) {
  const auto n = static_cast<std::size_t>(BNCSTORE->nbncpair);
  // The whole store is searched by hashnum before altidnum is considered, so a primary match late
  // in the file beats an earlier alternative one. Within a pass the first match in file order
  // wins.
  for (const bool primary : {true, false}) {
    for (std::size_t k = 1; k <= n && k <= kMaxPairs; ++k) {
      if (const int m = match_of(k, i, j, primary)) return assign_stored_pair(i, j, k, m);
    }
  }
}

// Lennard-Jones pairs of the linear form (exponents 1, 1, no departure
// function) written as the equivalent quadratic reducing functions.
void rewrite_lennard_jones(int i, int j) {
  MixPairs& mp = *MIXPAIRS;
  const std::size_t a = u(i), b = u(j);
  PairValues& par = mp.pairpar[a][b];
  if (mp.pairclass[a][b] != 1000 || par[4] != 1.0 || par[5] != 1.0 || par[3] != 0.0) return;
  const double ti = REDPARS.tzred[a], tj = REDPARS.tzred[b];
  const double di = REDPARS.rhoz[a], dj = REDPARS.rhoz[b];
  // With ti = 400, tj = 100 and par[1] = 0 this gives 500 / (2 * 200) = 1.25. Both gammas are
  // symmetric in i and j, so with pairbeta set to 1 a reversed pair needs no further exchange.
  const double gamma_t = (par[1] + ti + tj) / (2.0 * std::sqrt(ti * tj));
  const double vij = std::pow(std::cbrt(1.0 / di) + std::cbrt(1.0 / dj), 3) / 8.0;
  const double gamma_v = (par[2] + 1.0 / di + 1.0 / dj) / (2.0 * vij);
  par[1] = 1.0, par[2] = gamma_t, par[3] = 1.0, par[4] = gamma_v, par[5] = 0.0;
  for (std::size_t n = 1; n <= 4; ++n) mp.pairbeta[a][b][n] = 1.0;
  mp.paircode[a][b] = "XR0";
  mp.pairmodel[a][b] = MXMSTORE->ixr0;
  mp.pairclass[a][b] = mp.pairdepclass[a][b] = 4000;
  SelectDepartureModel(i, j);
  mp.pairmodel[a][b] = MXMSTORE->ixr0;
}

void estimate_kij(int i, int j) {
  // A kij of zero counts as absent, so it is estimated even if the file gave it. Errors of the
  // estimate stay in the local ierr.
  if (std::fabs(PRKIJS->prkij2[u(i)][u(j)][1]) >= kNoKij) return;
  double kij = 0.0;
  int ierr = 0;
  std::string herr;
  PRKIJ(i, j, 0.0, kij, ierr, herr);
  PRKIJS->prkij2[u(i)][u(j)][1] = PRKIJS->prkij2[u(j)][u(i)][1] = kij;
}

void fill_peng_robinson_table() {
  for (auto& row : PRKIJS->fprkij) for (auto& values : row) values = {};
  const int n = nc();
  // With kijzero 0 the stored or estimated values are used, with 1 they are formed afresh for each
  // ordered pair, and with another value the table stays zero.
  if (FLDMISC.kijzero == 0) {
    PRKIJS->fprkij = PRKIJS->prkij2;
  } else if (FLDMISC.kijzero == 1) {
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        int ierr = 0;
        std::string herr;
        PRKIJ(i, j, 0.0, PRKIJS->fprkij[u(i)][u(j)][1], ierr, herr);
      }
    }
  }
}

void component_flags() {
  int gases = 0;
  for (int k = 1; k <= nc(); ++k) {
    const int id = FLDCONST.ifluidid[u(k)];
    if (id == kFluidWater) LIBFLAGS.iwater = k;
    if (id == kFluidCarbonDioxide) LIBFLAGS.ico2 = k;
    if (id >= kFluidMethanol && id <= kFluidLastAlcohol) LIBFLAGS.ialcohol = k;
    if (id == kFluidWater || id == kFluidNitrogen || id == kFluidArgon || id == kFluidOxygen ||
        id == kFluidCarbonDioxide)
      ++gases;
  }
  // Nitrogen, oxygen, argon and carbon dioxide already reach the four gases needed; an eighth
  // component rules the flag out.
  LIBFLAGS.iairgas = gases >= 4 && nc() <= 7 ? 1 : 0;
}

void ammonia_water_check(int& ierr, std::string& herr) {
  for (int i = 1; i < nc(); ++i) {
    for (int j = i + 1; j <= nc(); ++j) {
      const int ci = FLDCONST.ifluidid[u(i)], cj = FLDCONST.ifluidid[u(j)];
      if (ci == kFluidAmmonia && cj == kFluidWater) LIBFLAGS.itr1 = 1;
      if (ci == kFluidWater && cj == kFluidAmmonia) LIBFLAGS.itr1 = 2;
      // Class 3 is accepted only for a binary of ammonia and water. itr1 has to be set just before
      // this test, as it holds the position of ammonia.
      if (MIXPAIRS->pairclass[u(i)][u(j)] == 3 && (LIBFLAGS.itr1 == 0 || nc() != 2))
        ERRSET(kWrongComponentsForModel, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
    }
  }
}

}  // namespace

// The rows before i hold (i - 1) n - i (i - 1) / 2 pairs. For n = 4, pair (2, 3) is 4 - 1 + 1 = 4.
// Numbers change with n, so they hold for one component count only.
int PairNumber(int i, int j, int n) { return (i - 1) * n - i * (i - 1) / 2 + (j - i); }

void SelectDepartureModel(int i, int j) {
  MixPairs& mp = *MIXPAIRS;
  const std::size_t a = u(i), b = u(j);
  // Cleared before the search, so an unknown code leaves no terms of the previous model behind.
  // CMBHMX has to follow, since departure slots and delta powers come from these tables.
  mp.pairmodel[a][b] = 0;
  mp.pairnterm[a][b] = {};
  mp.paircoef[a][b] = {};
  for (int m = 1; m <= MXMSTORE->nmxm && m <= static_cast<int>(kMaxDepartureModels); ++m) {
    if (MXMSTORE->mxmcode[u(m)] != mp.paircode[a][b]) continue;
    mp.pairmodel[a][b] = m;
    const auto& count = MXMSTORE->mxmcount[u(m)];
    // Entries 1, 4 and 6 are the counts K1, K2 and K3; the leading 0 fills the unused index 0.
    mp.pairnterm[a][b] = {0, count[1], count[4], count[6]};
    mp.paircoef[a][b] = MXMSTORE->mxmcoef[u(m)];
    return;
  }
}

void ResetPairTables(const std::string& mixfile) {
  MixPairs& mp = *MIXPAIRS;
  PRKIJS.reset();
  for (int i = 1; i <= nc() && i <= static_cast<int>(kMaxComponents); ++i) {
    for (int j = 1; j <= nc() && j <= static_cast<int>(kMaxComponents); ++j) {
      const std::size_t a = u(i), b = u(j);
      mp.pairclass[a][b] = mp.pairdepclass[a][b] = mp.pairrev[a][b] = 0;
      mp.pairnterm[a][b] = {};
      mp.pairtcform[a][b] = mp.pairvcform[a][b] = 0;
      mp.paircode[a][b] = "i=j";
      mp.pairpar[a][b] = mp.pairbeta[a][b] = kNeutralParameters;
      mp.pairtc[a][b] = {};
      mp.pairvc[a][b] = {};
      for (std::size_t n = 1; n <= kPairValues; ++n) ANCCOEF->stnpair[n][a][b] = 0.0;
      for (std::size_t n = 1; n <= kTransportPairValues; ++n) TRNBNC->trnpair[n][a][b] = 0.0;
    }
  }
  ClearDepartureCache();
  for (std::string& source : mp.pairsource) source = mixfile;
}

void ASGBNC(int i, int j, int k, int& ierr, std::string& herr) {
  // A direct assignment counts as match 1, a primary match in stored order; a k beyond the stored
  // pairs is ignored.
  if (k > 0) {
    if (k <= BNCSTORE->nbncpair && k <= static_cast<int>(kMaxPairs)) assign_stored_pair(i, j, u(k), 1);
    return;
  }
  bool alternative = false;
  for (int a = 1; a < nc(); ++a) {
    for (int b = a + 1; b <= nc(); ++b) {
      look_up_pair(a, b);
      if (MIXPAIRS->pairmatch[u(a)][u(b)] > 2) alternative = true;
    }
  }
  if (alternative) ERRSET(-kMixingParametersMissing, 80, "", "", 0.0, 0.0, 0.0, ierr, herr);
}

void AssignMixturePairs(int& ierr, std::string& herr) {
  MixPairs& mp = *MIXPAIRS;
  ASGBNC(0, 0, 0, ierr, herr);
  const int n = nc();
  for (int i = 1; i < n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      const std::size_t a = u(i), b = u(j);
      if (mp.pairclass[a][b] == 0 || mp.pairclass[a][b] == 2) {
        const int p = PairNumber(i, j, n);
        int ierr2 = 0;
        std::string herr2;
        ESTBNC(i, j, p, ierr2, herr2);
        mp.pairsource[u(p)] = "estimated by ESTBNC";
        mp.pairtcform[a][b] = mp.pairvcform[a][b] = 1;
        // A positive error already in ierr is kept, while a warning gives way to a later result:
        // -117 followed by 117 ends as 117, and a further -117 does not replace it.
        if (ierr2 != 0 && ierr <= 0) {
          ierr = ierr2;
          herr = herr2;
        }
      }
      estimate_kij(i, j);
    }
  }
  // Runs after the estimates, so that estimated pairs are tested too, and before CMBHMX, which
  // needs the rewritten parameters.
  for (int i = 1; i < n; ++i) {
    for (int j = i + 1; j <= n; ++j) rewrite_lennard_jones(i, j);
  }
  fill_peng_robinson_table();
  component_flags();
  ammonia_water_check(ierr, herr);
  if (n > 1) CMBHMX();
  ResetSaturationState(kResetCaches);  // saturation results of the old pair parameters are stale
  ERRSET(ierr, ERRCMN.jerr, "", "", 0.0, 0.0, kRestoreMarker, ierr, herr);
}

}  // namespace valmeko
