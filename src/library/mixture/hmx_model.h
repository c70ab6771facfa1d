#pragma once
// The Helmholtz mixture model: alpha_r(tau, delta, x) = sum x_i alpha_r_i(tau, delta)
// + sum_{i<j} x_i x_j F_ij alpha_ij(tau, delta), with tau = Tred(x)/T and
// delta = D/Dred(x) from composition-dependent reducing functions, and the
// mixture critical-point estimate built on the pairs' critical-line fits.
#include <array>
#include <span>
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko {

// tau^itau delta^idel d^(itau+idel) alpha_r / dtau^itau ddelta^idel of the mixture x.
// Expects GASCONST.rxgas set for x, as PHIRX does before it.
double HMXSUM(int itau, int idel, double tau, double delta, const CompVec& x);

// Three derivative orders (itau, idel) of one state.
using DerivativeOrders = std::array<std::array<int, 2>, 3>;

// HMXSUM of three orders of one state in one pass, each bit for bit (the
// density solver's step, the composition derivatives). Only for a mixture whose
// components present all use their own Helmholtz sums (false, sums untouched,
// for any other).
bool HMXSUMS(const DerivativeOrders& orders, double tau, double delta, const CompVec& x, std::array<double, 3>& sums);

// Whether every order lies within 0..3 in tau and in delta, the orders the
// models evaluate.
inline bool EvaluatedOrders(std::span<const std::array<int, 2>> orders) {
  for (const auto& o : orders) {
    if (o[0] < 0 || o[1] < 0 || o[0] > 3 || o[1] > 3) return false;
  }
  return true;
}

// HMXSUMS of any number of orders (0..3 each) into sums (as long as orders),
// each bit for bit HMXSUM, with the caches left as one HMXSUM call per order
// leaves them.
bool HelmholtzMixtureSums(std::span<const std::array<int, 2>> orders, double tau, double delta, const CompVec& x,
                          std::span<double> sums);

// RDXHMX's modes iflag.
inline constexpr int kReducingValues = 0;     // Tred and Dred
inline constexpr int kReducingFirstInX = 1;   // dTred/dx_i and dVred/dx_i
inline constexpr int kReducingSecondInX = 2;  // the second derivatives in x_i
inline constexpr int kReducingMixedInX = 11;  // d2/dx_i dx_j

// kReducingValues: tred = Tred(x) [K], dred = Dred(x) [mol/dm3] (error 301 for
// a pair whose rule is unknown; the sum goes on). The derivative modes give
// the derivatives of Tred and of Vred = 1/Dred in tred and dred, all x_k
// independent (error 191 for a Peng-Robinson mixture or a pair without
// derivatives, the outputs untouched). Any other mode leaves tred and dred.
void RDXHMX(int iflag, int i, int j, const CompVec& x, double& tred, double& dred, int& ierr,
            std::string& herr);

// The reducing values RDXHMX(kReducingValues) gave for the composition x, when
// they are kept (a Helmholtz mixture without AGA8); false, outputs untouched,
// otherwise.
bool KeptReducingValues(const CompVec& x, double& tred, double& dred);

// RDXHMX(kReducingValues) for a composition that KeptReducingValues has just
// not found: the reducing values formed (and kept) without asking the store
// again.
void FormReducingValues(const CompVec& x, double& tred, double& dred, int& ierr, std::string& herr);

// RDXHMX's second derivatives (kReducingSecondInX for i = j, kReducingMixedInX
// otherwise) of every pair of components present in x, from one pass over the
// pairs of each component: d2t[i][j] and d2v[i][j] as RDXHMX gives them, for
// x_i and x_j above zero; false with RDXHMX's error where it fails.
using ReducingMatrix = std::array<std::array<double, kMaxComponents + 1>, kMaxComponents + 1>;
bool ReducingSecondDerivatives(const CompVec& x, ReducingMatrix& d2t, ReducingMatrix& d2v, int& ierr,
                               std::string& herr);

// Combined pair constants, departure slots and highest delta powers of the
// current pair tables.
void CMBHMX();

// x_i x_j F_ij tau^itau delta^idel d^(itau+idel) alpha_ij of pair (i, j), i < j,
// with the per-pair cache of term values and formed orders.
// Also sets GASCONST.rxgas to the gas constant of x (unless the standard gas
// constant is in force for every fluid).
double DEPHMX(int i, int j, int itau, int idel, double tau, double delta, const CompVec& x);

// DEPHMX, setting the gas constant only when set_rgas is true: for a caller that
// has set it for x and changes it nowhere before the pair terms.
double DepartureTerm(int i, int j, int itau, int idel, double tau, double delta, const CompVec& x, bool set_rgas);

// DepartureTerm of every order (orders[k][0], orders[k][1]) into out[k] (out
// as long as orders), with the pair's checks, scale and cache key settled once:
// the values DepartureTerm gives, and the cache left as one call per order leaves it.
void DepartureTerms(int i, int j, std::span<const std::array<int, 2>> orders, double tau, double delta,
                    const CompVec& x, bool set_rgas, std::span<double> out);

// An entry value of ierr, no error: CRTHMX gives the critical-line estimate
// without looking at an envelope.
inline constexpr int kNoEnvelopeRequest = -999999;

// Critical temperature [K], pressure [kPa] and density [mol/dm3] of composition
// z: a pure component's constants, an envelope or predefined-mixture point, or
// the estimate from the critical-line fits (-316, or 311/313/318/805; 312 for
// a composition summing to 0; 314 when the envelope did not find the point).
// ierr = kNoEnvelopeRequest on entry asks that no envelope result be used.
void CRTHMX(const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

// CRTHMX for a caller that needs the critical pressure only for some requests
// (the density solver): an estimate from the critical lines of a Helmholtz
// mixture may come back with pending true and pc = 0 unevaluated, having left
// the gas constant and the caches as the evaluation would for every later call.
void CRTHMXDeferred(const CompVec& z, double& tc, double& pc, double& dc, bool& pending, int& ierr,
                    std::string& herr);

// The pressure of a pending estimate (tc, dc of z as CRTHMXDeferred gave them):
// the value CRTHMX gives, before CRITMX's floor.
double PendingCriticalPressure(const CompVec& z, double tc, double dc);

}  // namespace valmeko
