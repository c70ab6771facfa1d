// The AGA8 detail-characterization mixture model.
#include "library/mixture/aga8.h"

#include <algorithm>
#include <cmath>

#include "library/eos/reducing.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/identifiers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

// State of the model on this thread, filled in stages: a full SETAGA sets tables, icomp and the
// component constants, Aga8MixtureParameters derives the composition-dependent part, and
// Aga8Residual keeps the powers of the last temperature.
thread_local constinit platform::LazyObject<AgaParm> AGAPARM;

namespace {

constexpr double kSameComposition = 1e-10;
constexpr double kSameTemperature = 1e-10;  // K
constexpr double kReferenceTemperature = 298.15;  // K
constexpr double kReferencePressure = 101.325;    // kPa

std::size_t u(int i) { return static_cast<std::size_t>(i); }

// CAS numbers of the fluids each AGA8 component stands for (ethylene is taken
// as ethane, toluene as n-hexane, benzene as n-heptane, and so on).
struct Aga8Fluid {
  const char* cas;
  int component;
};
constexpr Aga8Fluid kAga8Fluids[] = {
    {"74-82-8", 1},    {"7727-37-9", 2},  {"124-38-9", 3},   {"74-84-0", 4},    {"74-85-1", 4},
    {"74-98-6", 5},    {"115-07-1", 5},   {"75-28-5", 6},    {"106-97-8", 7},   {"106-98-9", 7},
    {"78-78-4", 8},    {"463-82-1", 8},   {"109-66-0", 9},   {"110-54-3", 10},  {"108-88-3", 10},
    {"142-82-5", 11},  {"71-43-2", 11},   {"111-65-9", 12},  {"111-84-2", 13},  {"124-18-5", 14},
    {"1333-74-0", 15}, {"1333-74-0p", 15}, {"7782-44-7", 16}, {"630-08-0", 17},  {"7732-18-5", 18},
    {"7783-06-4", 19}, {"7440-59-7", 20}, {"7440-37-1", 21},
};

// AGA8 component of a fluid code, 0 when AGA8 has none.
int aga8_component(int fluid_code) {
  if (fluid_code == kNoFluidCode) return 0;
  for (const Aga8Fluid& f : kAga8Fluids) {
    std::string cas = f.cas;
    std::string hash;
    // The p is a mark of this list and is cut off before HASHID; the preset hash separates the row
    // from the plain 1333-74-0 row.
    if (cas.back() == 'p') {  // parahydrogen: its own hash number
      cas.pop_back();
      hash = "8d757b4p";
    }
    int code = 0;
    HASHID(cas, hash, code);
    if (code == fluid_code) return f.component;
  }
  return 0;
}

// Works as value^flag for a flag of 0 or 1, so a term without this dependence keeps a factor of 1.
double flag_factor(int flag, double value) { return flag != 0 ? value : 1.0; }

// a_n E^(u_n) (K_i K_j)^(3/2) B*_nij of one pair (i = j for the diagonal).
Aga8BTerms pair_terms(const Aga8Tables& t, int ci, int cj) {
  const double Gij = t.Gij[u(ci)][u(cj)] * (t.G[u(ci)] + t.G[u(cj)]) / 2.0;
  const double Qij = t.Q[u(ci)] * t.Q[u(cj)];
  const double Fij = std::sqrt(t.F[u(ci)] * t.F[u(cj)]);
  const double Sij = t.S[u(ci)] * t.S[u(cj)];
  const double Wij = t.W[u(ci)] * t.W[u(cj)];
  const double Eij = t.Eij[u(ci)][u(cj)] * std::sqrt(t.E[u(ci)] * t.E[u(cj)]);
  const double Kij = std::pow(t.K[u(ci)] * t.K[u(cj)], 1.5);
  Aga8BTerms b{};
  for (int n = 1; n <= kAga8SecondVirialTerms; ++n) {
    const std::size_t k = u(n);
    const double bstar = flag_factor(t.g[k], Gij) * flag_factor(t.q[k], Qij) * flag_factor(t.f[k], Fij) *
                         flag_factor(t.s[k], Sij) * flag_factor(t.w[k], Wij);
    // Temperature is left out, because Aga8Residual multiplies by T^-u_n later; the result depends
    // on the pair alone and is computed once per full set-up.
    b[k] = t.a[k] * std::pow(Eij, t.u[k]) * Kij * bstar;
  }
  return b;
}

// Replaces the pure-fluid data of component i by those of AGA8 component c.
void use_aga8_component_data(int i, int c, const Aga8Tables& t) {
  const std::size_t s = u(i), k = u(c);
  FLDCONST.wmas[s] = t.M[k];
  CP0PARMS.icp0mod[s] = kIdealGasHeatCapacityForm;
  CP0PARMS.tredcp0[s] = 1.0;
  CP0PARMS.credCp0[s] = CP0PARMS.credcp0fil[s] = CP0PARMS.credcp0std[s] = CP0PARMS.credcp0def[s] = kAga8GasConstant;
  CP0PARMS.ncp0poly[s] = 1;
  CP0PARMS.ncp0exp[s] = 0;
  CP0PARMS.acp0[s].fill(0.0);
  CP0PARMS.acp0[s][1] = t.c0[k];
  CP0PARMS.ticp0[s][1] = 0.0;
  // c (theta/T)^2 / cosh^2(theta/T) as c theta^2 T^-2 cosh(theta T^-1)^-2, the cosh terms first, then
  // the sinh terms; an unused term (theta 0) is left out, since sinh(0)^-2 would make it 0 * inf.
  std::size_t j = 1;
  // Slot 1 holds the constant c0, and a skipped term leaves no gap: one cosh and two sinh terms
  // fill slots 2, 3 and 4 with counts 1 and 2.
  const auto add = [&](double coef, double theta) {
    if (theta == 0.0) return false;
    ++j;
    CP0PARMS.acp0[s][j] = coef * theta * theta;
    CP0PARMS.thcp0[s][j] = theta;
    CP0PARMS.ticp0[s][j] = -2.0;
    CP0PARMS.kcp0[s][j] = -1.0;
    CP0PARMS.pcp0[s][j] = -2.0;
    return true;
  };
  CP0PARMS.ncp0cosh[s] = 0;
  CP0PARMS.ncp0sinh[s] = 0;
  for (std::size_t m = 0; m < 2; ++m) CP0PARMS.ncp0cosh[s] += add(t.cosh_coef[k][m], t.cosh_theta[k][m]) ? 1 : 0;
  for (std::size_t m = 0; m < 2; ++m) CP0PARMS.ncp0sinh[s] += add(t.sinh_coef[k][m], t.sinh_theta[k][m]) ? 1 : 0;
  REFSTATE.tref[s] = kReferenceTemperature;
  REFSTATE.dref[s] = kReferencePressure / (kAga8GasConstant * kReferenceTemperature);
  REFSTATE.href[s] = 0.0;
  REFSTATE.sref[s] = 0.0;
}

// Takes the copy that AGASWP brings back, so it has to run before SETAGA writes its own values
// into these stores.
void save_library_data() {
  // AGA itself is not kept as the saved model, or restoring would select it again.
  if (MIXMODEL.heos != "AGA") AGAPARM->savedmodel = MIXMODEL.heos;
  AGAPARM->savedrgas = GASCONST.rxgas;
  AGAPARM->savedwmas = FLDCONST.wmas;
  AGAPARM->savedreos = FLDCONST.reos;
  AGAPARM->savedcp0 = CP0PARMS;
  AGAPARM->savedref = REFSTATE;
}

// Copies the saved stores back and then resets the ideal-gas caches, which may still hold results
// of the AGA8 coefficients.
void restore_library_data() {
  SETMIXMOD(AGAPARM->savedmodel);
  FLDCONST.wmas = AGAPARM->savedwmas;
  FLDCONST.reos = AGAPARM->savedreos;
  CP0PARMS = AGAPARM->savedcp0;
  REFSTATE = AGAPARM->savedref;
  ResetIdealGasCaches();
}

// True when one of the nc fractions moved by more than 1e-10, or when xlastvalid is false, which
// forces a calculation after a full set-up.
bool composition_changed(const CompVec& x) {
  bool changed = !AGAPARM->xlastvalid;
  for (int i = 1; i <= FLDCONST.nc; ++i) changed = changed || std::abs(x[u(i)] - AGAPARM->xlast[u(i)]) > kSameComposition;
  return changed;
}

}  // namespace

// Precomputes what depends on the components but not on composition, temperature or density. Pair
// arrays are filled for i < j only, so readers have to keep that order.
void Aga8ComponentConstants(const Aga8Tables& t, int nc) {
  for (int i = 1; i <= nc; ++i) {
    const int ci = AGAPARM->icomp[u(i)];
    AGAPARM->k25[u(i)] = std::pow(t.K[u(ci)], 2.5);
    AGAPARM->e25[u(i)] = std::pow(t.E[u(ci)], 2.5);
    AGAPARM->gi[u(i)] = t.G[u(ci)];
    AGAPARM->qi[u(i)] = t.Q[u(ci)];
    AGAPARM->fi[u(i)] = t.F[u(ci)];
    AGAPARM->bdiag[u(i)] = pair_terms(t, ci, ci);
    for (int j = i + 1; j <= nc; ++j) {
      const int cj = AGAPARM->icomp[u(j)];
      const double KK = std::pow(t.K[u(ci)] * t.K[u(cj)], 2.5);
      const double EE = std::pow(t.E[u(ci)] * t.E[u(cj)], 2.5);
      // Only the excess over Kij = 1 is stored, since the squared sum in Aga8MixtureParameters
      // already contains the plain pair product. With two fractions of 0.5, K = 1 and Kij^5 = 1.1,
      // the square gives 1 and the pair adds 2 * 0.5 * 0.5 * 0.1 = 0.05.
      AGAPARM->kij5[u(i)][u(j)] = (std::pow(t.Kij[u(ci)][u(cj)], 5) - 1.0) * KK;
      AGAPARM->uij5[u(i)][u(j)] = (std::pow(t.Uij[u(ci)][u(cj)], 5) - 1.0) * EE;
      AGAPARM->gij[u(i)][u(j)] = (t.Gij[u(ci)][u(cj)] - 1.0) * (t.G[u(ci)] + t.G[u(cj)]) / 2.0;
      AGAPARM->bpair[u(i)][u(j)] = pair_terms(t, ci, cj);
    }
  }
}

// Combines the component constants with the composition x. Needs the tables and constants of a
// full SETAGA, and has to finish before Aga8Residual reads K3, Bn and Cn.
void Aga8MixtureParameters(const CompVec& x) {
  const Aga8Tables& t = *AGAPARM->tables;
  const int nc = FLDCONST.nc;
  double k5 = 0.0, u5 = 0.0, G = 0.0, Q = 0.0, F = 0.0;
  Aga8BTerms B{};
  for (int i = 1; i <= nc; ++i) {
    const double xi = x[u(i)];
    // The negated test skips a NaN along with zero and negative fractions.
    if (!(xi > 0.0)) continue;
    k5 += xi * AGAPARM->k25[u(i)];
    u5 += xi * AGAPARM->e25[u(i)];
    G += xi * AGAPARM->gi[u(i)];
    Q += xi * AGAPARM->qi[u(i)];
    F += xi * xi * AGAPARM->fi[u(i)];
    for (std::size_t n = 1; n < B.size(); ++n) B[n] += xi * xi * AGAPARM->bdiag[u(i)][n];
  }
  // Up to here these are the sums of x_i K_i^2.5 and x_i E_i^2.5; they have to be squared before
  // the pair corrections are added.
  k5 *= k5;
  u5 *= u5;
  for (int i = 1; i <= nc; ++i) {
    for (int j = i + 1; j <= nc; ++j) {
      const double xij = 2.0 * x[u(i)] * x[u(j)];
      if (!(x[u(i)] > 0.0 && x[u(j)] > 0.0)) continue;
      k5 += xij * AGAPARM->kij5[u(i)][u(j)];
      u5 += xij * AGAPARM->uij5[u(i)][u(j)];
      G += xij * AGAPARM->gij[u(i)][u(j)];
      for (std::size_t n = 1; n < B.size(); ++n) B[n] += xij * AGAPARM->bpair[u(i)][u(j)][n];
    }
  }
  AGAPARM->K3 = std::pow(k5, 0.6);
  // Pair corrections can be negative, and a sum below zero raised to 0.2 would give NaN, so it is
  // cut off at 0.
  AGAPARM->U = std::pow(std::max(0.0, u5), 0.2);
  AGAPARM->G = G;
  AGAPARM->Q2 = Q * Q;
  AGAPARM->F = F;
  AGAPARM->Bn = B;
  AGAPARM->Cn.fill(0.0);
  for (int n = kAga8FirstDensityTerm; n <= kAga8Terms; ++n) {
    const std::size_t k = u(n);
    // U^u_n here and T^-u_n in Aga8Residual together make (U/T)^u_n.
    AGAPARM->Cn[k] = t.a[k] * POWZ(AGAPARM->U, t.u[k]) * flag_factor(t.g[k], G) * flag_factor(t.q[k], Q * Q) *
                    flag_factor(t.f[k], F);
  }
}

// Sums the terms into out[m][d], which is tau^m delta^d times the derivative of order m in tau and
// d in delta. In this scaled form the reducing values cancel, so T and rho suffice. Without tables
// all entries are zero.
Aga8Derivatives Aga8Residual(double T, double rho) {
  Aga8Derivatives out{};
  if (AGAPARM->tables == nullptr) return out;
  const Aga8Tables& t = *AGAPARM->tables;
  // The powers are recomputed only for a new temperature. A full SETAGA sets tlast to 0, so powers
  // from before it are not reused.
  if (std::abs(T - AGAPARM->tlast) > kSameTemperature) {
    for (int n = 1; n <= kAga8Terms; ++n) AGAPARM->tpow[u(n)] = std::pow(T, -t.u[u(n)]);
  }
  AGAPARM->tlast = T;
  const double rr = AGAPARM->K3 * rho;
  std::array<double, 10> rpow{};  // rho_r^0..9
  rpow[0] = 1.0;
  for (std::size_t k = 1; k < rpow.size(); ++k) rpow[k] = rpow[k - 1] * rr;
  std::array<double, 5> rexp{};  // exp(-rho_r^k), k = 0..4 (k = 0: no exponential)
  rexp[0] = 1.0;
  for (std::size_t k = 1; k < rexp.size(); ++k) rexp[k] = std::exp(-rpow[k]);
  for (int n = 1; n <= kAga8Terms; ++n) {
    const std::size_t k = u(n);
    const double tp = AGAPARM->tpow[k];
    double F = 0.0;
    if (n <= kAga8SecondVirialTerms) F = AGAPARM->Bn[k] * tp * rho;
    // Terms in both ranges lose the part C_n rho_r that is linear in density; those below
    // kAga8FirstDensityTerm have B_n alone.
    if (n >= kAga8FirstDensityTerm && n <= kAga8SecondVirialTerms) F -= AGAPARM->Cn[k] * tp * rr;
    std::array<double, 4> v{F, F, 0.0, 0.0};
    if (n >= kAga8FirstDensityTerm) {
      const int ck = t.ck[k];
      const double rk = ck > 0 ? rpow[u(ck)] : 0.0;
      const double H = AGAPARM->Cn[k] * tp * rpow[u(t.b[k])] * rexp[u(ck)];
      const double G = t.b[k] - ck * rk;
      // G, N and the bracket of v[3] are the factors H gains by one, two and three scaled density
      // derivatives. For b = 2, ck = 2 and rho_r = 1, G = 2 - 2 = 0, N = 0 - 4 = -4 and v[3] = (-4
      // + 8) H = 4 H.
      const double N = (G - 1.0) * G - ck * ck * rk;
      v[0] += H;
      v[1] += G * H;
      v[2] = N * H;
      v[3] = ((1.0 - ck - 2.0 * G) * ck * ck * rk + (G - 2.0) * N) * H;
    }
    const double un = t.u[k];
    // T^-u_n varies as tau^u_n, which gives u_n and u_n (u_n - 1) for the first and second scaled
    // tau derivative.
    const std::array<double, 3> tau_factor{1.0, un, un * (un - 1.0)};
    for (std::size_t m = 0; m < 3; ++m) {
      for (std::size_t d = 0; d < 4; ++d) out[m][d] += tau_factor[m] * v[d];
    }
  }
  return out;
}

// The flag and x have to be set before SETAGA, which then only refreshes the mixture parameters.
// The state follows as T = tred / tau and rho = dred * delta; an order outside 0..2 for tau or
// 0..3 for delta gives 0.
double AGASUM(int itau, int idel, double tau, double delta, const CompVec& x) {
  LIBFLAGS.aga8componly = true;
  AGAPARM->x = x;
  int ierr = 0;
  std::string herr;
  SETAGA(ierr, herr);
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  if (itau < 0 || itau > 2 || idel < 0 || idel > 3 || AGAPARM->tables == nullptr) return 0.0;
  const Aga8Derivatives d = Aga8Residual(tred / tau, dred * delta);
  return d[u(itau)][u(idel)];
}

// Refreshes the composition for AGASUM when aga8componly is set; otherwise it finds the
// components, saves the library data, replaces it and computes the constants. A single fluid
// returns without an error and without a change.
void SETAGA(int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const int nc = FLDCONST.nc;
  if (nc < 2) return;
  if (LIBFLAGS.gergstate != kGergOff) {
    ERRSET(kAga8AndGergActive, 0, "SETAGA", " ", 0.0, 0.0, 0.0, ierr, herr);
    LIBFLAGS.aga8request = kAga8StateOff;
    return;
  }
  if (LIBFLAGS.aga8componly) {
    LIBFLAGS.aga8componly = false;
    if (AGAPARM->tables == nullptr) return;
    const bool changed = composition_changed(AGAPARM->x);
    AGAPARM->xlast = AGAPARM->x;
    AGAPARM->xlastvalid = true;
    if (changed) Aga8MixtureParameters(AGAPARM->x);
    return;
  }

  // New component constants make the mixture parameters and temperature powers of earlier calls
  // stale.
  AGAPARM->xlastvalid = false;
  AGAPARM->tlast = 0.0;
  const Aga8Tables& tables = Aga8PublishedTables();
  // All components are looked up before the fluid data is replaced, so a fluid unknown to AGA8
  // ends the set-up with that data still in place.
  for (int i = 1; i <= nc; ++i) {
    const int c = aga8_component(FLDCONST.ifluidid[u(i)]);
    if (c == 0) {
      ERRSET(kAga8FluidMissing, 0, FLDTEXT.hname[u(i)], " ", 0.0, 0.0, 0.0, ierr, herr);
      return;
    }
    AGAPARM->icomp[u(i)] = c;
  }
  if (LIBFLAGS.aga8 == 0) {
    LIBFLAGS.aga8request = kAga8RequestedOn;
    RESETL(kResetEnvelope);
    // Saving a second time would store AGA8 values as the library's own.
    if (!LIBFLAGS.aga8saved) {
      save_library_data();
      LIBFLAGS.aga8saved = true;
      FLDCONST.reos.fill(kAga8GasConstant);
    }
  }
  SETMIXMOD("AGA");
  LIBFLAGS.aga8 = 1;
  LIBFLAGS.aga8request = kAga8On;
  GASCONST.rxgas = kAga8GasConstant;
  AGAPARM->tables = &tables;
  for (int i = 1; i <= nc; ++i) use_aga8_component_data(i, AGAPARM->icomp[u(i)], tables);
  ResetIdealGasCaches();
  Aga8ComponentConstants(tables, nc);
}

// Leaves AGA8 and, if a copy was saved, restores the library data. A request other than
// kAga8RequestedOff or kAga8On stops after the envelope reset.
void AGASWP() {
  RESETL(kResetEnvelope);
  if (LIBFLAGS.aga8request != kAga8RequestedOff && LIBFLAGS.aga8request != kAga8On) return;
  LIBFLAGS.aga8 = 0;
  LIBFLAGS.aga8request = kAga8StateOff;
  RESETL(kResetCaches);
  if (LIBFLAGS.aga8saved) {
    // With the flag cleared, a second call does not restore again and the next full SETAGA saves
    // afresh.
    LIBFLAGS.aga8saved = false;
    restore_library_data();
  }
}

}  // namespace valmeko
