// Viscosity of a pure fluid: the dilute-gas, initial-density and residual
// parts by model code, and their sums for the other transport routines.
#include "library/transport/viscosity.h"

#include <cmath>

#include "library/eos/reverse_polish.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/transport/collision_integrals.h"
#include "library/transport/ecs_store.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

// Equations of a "VS7" section: 2 dilute gas, 3 initial density, 4 and 5 residual.
double rpn_part(int icomp, int equation, double T, double D, int& ierr, std::string& herr) {
  // The leading 0 asks for evaluation. The composition is that of the component alone and is all
  // zero for a slot that is not a loaded component.
  return RPNEQN(0, icomp, equation, T, D, UnitComposition(icomp), 0.0, ierr, herr);
}

void unknown_model(const char* tag, const ModelCode& code, int& ierr, std::string& herr) {
  ERRSET(kUnknownModel, 0, tag, code.text(), 0.0, 0.0, 0.0, ierr, herr);
}

// Called first by each part routine, so when several run in turn with the same arguments, the code
// left at the end is that of the last one.
void clear(int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}

// Sum of a_k x^t_k over the n term positions from `first` of slot i.
double power_sum(std::size_t i, std::size_t first, std::size_t n, double x) {
  const ViscCoef& coef = *VISCCOEF;
  double s = 0.0;
  for (std::size_t k = first; k < first + n; ++k) s += coef.a[i][k] * PowerOf(x, coef.t[i][k]);
  return s;
}

// The Chung dilute part of the general form and the position of its last term.
double chung_dilute(std::size_t i, double T, std::size_t& h) {
  // Zero terms means that the slot has no Chung part; h then stays 0 and the groups after it start
  // at position 1.
  const std::size_t nC = ViscosityGroupSize(i, kViscChung);
  h = 0;
  if (nC == 0 || i > kMaxComponents) return 0.0;
  const double tstar = DIVZ(T, VISCCOEF->chungEpsk[i]);
  const double omega = OMEGAS(2, 2, tstar);
  const double vc = std::pow(VISCCOEF->chungSigma[i] / 8.09, 3);
  double base = 4.0785e-4 * std::sqrt(FLDCONST.wmas[i] * T) / (omega * std::pow(vc, 2.0 / 3.0));
  // Further terms in the reduced temperature exist only from a count of 2 on; h then moves past
  // them so that the next group starts behind.
  if (nC >= 2) {
    base += power_sum(i, 1, nC, tstar);
    h = nC;
  }
  const double mur = VISCCOEF->chungMur[i];
  const double fc = 1.0 - 0.2756 * VISCCOEF->chungOmega[i] + 0.059035 * std::pow(mur, 4) + VISCCOEF->chungKappa[i];
  return fc * TRNVARS.fDilute[i] * base;
}

// "VS1" to "VS6".
bool group_or_friction_form(const ModelCode& code) {
  return code[0] == 'V' && code[1] == 'S' && code[2] >= '1' && code[2] <= '6';
}

}  // namespace

// Dilute-gas viscosity by collision integral. Form 0 uses the Lennard-Jones parameters of
// corresponding states, form 2 a single coefficient, and the other forms build a sum from
// consecutive term groups. A bad slot or temperature gives 0.
double ETA0CI(int icomp, int iform, int ifirst, double T) {
  if (!IsSlot(icomp) || T <= 0.0 || T > 1e8) return 0.0;
  const std::size_t i = slot_index(icomp);
  const double M = FLDCONST.wmas[i];
  if (iform == 0) {
    const double sigma = ECSTRN->ljSigma[i], epsk = ECSTRN->ljEpsk[i];
    // Parameters that are not set would divide by zero below, so they give no dilute part.
    if (std::abs(epsk) <= 1e-20 || std::abs(sigma) <= 1e-20) return 0.0;
    const double omega = OMEGAS(2, 2, T / epsk);
    // Chapman-Enskog result in uPa s with sigma in nm. M = 28, T = 300, sigma = 0.36, omega = 1
    // and a factor of 1 give about 18.9.
    return 0.026692 * std::sqrt(M * T) * ECSTRN->etaDilFactor[i] / (sigma * sigma * omega);
  }
  const double sigma = TRNVARS.sigma[i];
  const double omega_ci = COLINT(icomp, T, TRNVARS.epsk[i], TRNCODES.hcieta[i]);
  if (iform == 2) {
    return VISCCOEF->a[i][1] * std::pow(T, VISCCOEF->t[i][1]) / (omega_ci * sigma * sigma) * TRNVARS.fDilute[i];
  }
  // h is the position of the last term consumed. Each group below reads from h + 1 and then
  // advances h, so their order must match the order in which the terms are stored.
  std::size_t h = 0;
  const double chung = chung_dilute(i, T, h);
  const double Tr = DIVZ(T, TRNVARS.tDilute[i]);
  double G = 0.0;
  if (const std::size_t nDG = ViscosityGroupSize(i, kViscDilute); nDG > 0) {
    ++h;
    G = DIVZ(VISCCOEF->a[i][h] * std::sqrt(Tr), sigma * sigma * omega_ci);
    // The first power term is ifirst + h - 1 (for "VS1" the Chapman-Enskog coefficient enters again).
    if (nDG >= 2) {
      // With three dilute terms and h = 1, ifirst = 1 sums positions 1 to 3, while ifirst = 2 sums
      // positions 2 and 3 and leaves out the collision-integral coefficient.
      const std::size_t first = static_cast<std::size_t>(ifirst) + h - 1;
      G += power_sum(i, first, h + nDG - first, Tr);
    }
    // The first term was already counted by the increment above, so nDG - 1 remain.
    h += nDG - 1;
  }
  if (const std::size_t nDN = ViscosityGroupSize(i, kViscDiluteNum); nDN > 0) {
    const double s2 = power_sum(i, h + 1, nDN, Tr);
    // The numerator multiplies an existing dilute sum, but stands alone when there is none; a
    // plain product would then be 0.
    G = G == 0.0 ? s2 : s2 * G;
    h += nDN;
  }
  if (const std::size_t nDD = ViscosityGroupSize(i, kViscDiluteDen); nDD > 0) {
    G = DIVZ(G, power_sum(i, h + 1, nDD, Tr));
  }
  return chung + TRNVARS.fDilute[i] * G;
}

void ETAK0(int icomp, double T, double& eta0, int& ierr, std::string& herr) {
  clear(ierr, herr);
  eta0 = 0.0;
  if (!IsSlot(icomp)) return;
  const ModelCode code = EtaModel(icomp);
  if (code == "VS0") {
    eta0 = ETA0HC(icomp, T, 0.0, ierr, herr);
  } else if (code == "VS7") {
    eta0 = rpn_part(icomp, 2, T, 0.0, ierr, herr);
  } else if (code[0] == 'V' && code[1] == 'S' && code[2] >= '1' && code[2] <= '6') {
    const int form = code[2] - '0';
    // Start position for the power terms in ETA0CI: VS1 and VS6 begin at the first coefficient,
    // VS4 at the second.
    const int ifirst = (form == 1 || form == 6) ? 1 : (form == 4 ? 2 : 0);
    eta0 = ETA0CI(icomp, form, ifirst, T);
  } else if (begins(code, "EC")) {
    eta0 = ETA0CI(icomp, 0, 0, T);
  } else {
    unknown_model("ETAK0", code, ierr, herr);
  }
}

// Initial-density coefficient B1, which ETAKT multiplies by density and dilute viscosity. Models
// without such a term leave it 0 with a clear code.
void ETAK1(int icomp, double T, double& B1, int& ierr, std::string& herr) {
  clear(ierr, herr);
  B1 = 0.0;
  if (!IsSlot(icomp)) return;
  const std::size_t i = slot_index(icomp);
  const ModelCode code = EtaModel(icomp);
  if (code == "VS1" || code == "VS4" || code == "VS6" || code == "VS3") {
    const std::size_t nB = ViscosityGroupSize(i, kViscInitial);
    if (T > 0.0 && nB > 0) {
      B1 = TRNVARS.fInitial[i] * power_sum(i, ViscosityGroupStart(i, kViscInitial), nB, T / TRNVARS.tInitial[i]);
    }
  } else if (code == "VS0" || code == "VS2" || code == "VS5") {
  } else if (code == "VS7") {
    B1 = rpn_part(icomp, 3, T, 0.0, ierr, herr);
  } else if (code == "ECS") {
    // Corresponding states has no B1 of its own, so a code is returned while the text stays empty.
    ierr = kFailedWithoutMessage;
  } else {
    unknown_model("ETAK1", code, ierr, herr);
  }
}

void ETAKR(int icomp, double T, double D, double& etaR, int& ierr, std::string& herr) {
  clear(ierr, herr);
  etaR = 0.0;
  if (!IsSlot(icomp)) return;
  const ModelCode code = EtaModel(icomp);
  if (code == "VS0") {
    etaR = ETA0HC(icomp, T, D, ierr, herr);
    // The zero-density call gets its own code and text, so it cannot overwrite those of the value
    // at D.
    int ierr0 = 0;
    std::string herr0;
    etaR -= ETA0HC(icomp, T, 0.0, ierr0, herr0);
  } else if (code == "VS1" || code == "VS2" || code == "VS3" || code == "VS5" || code == "VS6") {
    etaR = ETARES(icomp, T, D);
  } else if (code == "VS4") {
    etaR = ETAFRIC(icomp, T, D);
  } else if (code == "VS7") {
    etaR = rpn_part(icomp, 4, T, D, ierr, herr);
    // The second residual equation is evaluated only if the first gave no error, since its call
    // writes to the same code.
    if (ierr <= 0) etaR += rpn_part(icomp, 5, T, D, ierr, herr);
  } else if (code == "ECS") {
    ierr = kFailedWithoutMessage;
  } else {
    unknown_model("ETAKR", code, ierr, herr);
  }
}

void ETAKT(int icomp, double T, double D, double& eta, int& ierr, std::string& herr) {
  double eta0 = 0.0, B1 = 0.0, etaR = 0.0;
  ETAK0(icomp, T, eta0, ierr, herr);
  ETAK1(icomp, T, B1, ierr, herr);
  ETAKR(icomp, T, D, etaR, ierr, herr);
  // With eta0 = 10, B1 = 0.02, D = 5 and etaR = 3 the result is 1.1 * 10 + 3 = 14, and the parts
  // stored below are 10, 1 and 3.
  eta = (B1 * D + 1.0) * eta0 + etaR;
  // The stored parts are indexed by component, so reference-fluid slots are calculated but not
  // recorded.
  if (icomp >= 1 && icomp <= static_cast<int>(kMaxComponents)) {
    auto& parts = ETAPARTS.part[slot_index(icomp)];
    parts[1] = eta0;
    parts[2] = eta0 * B1 * D;
    parts[3] = etaR;
    parts[4] = 0.0;
  }
}

void ETADIL(int icomp, double T, double& eta0, int& ierr, std::string& herr) {
  ETAK0(icomp, T, eta0, ierr, herr);
  // A model may keep its whole viscosity in the residual part; its value at zero density then
  // stands for the dilute gas, and its code replaces the earlier one.
  if (eta0 <= 0.0) ETAKR(icomp, T, 0.0, eta0, ierr, herr);
}

void ETAEXC(int icomp, double T, double D, double& etax, int& ierr, std::string& herr) {
  double eta0 = 0.0, B1 = 0.0, etaR = 0.0;
  ETAK0(icomp, T, eta0, ierr, herr);
  ETAK1(icomp, T, B1, ierr, herr);
  ETAKR(icomp, T, D, etaR, ierr, herr);
  // Without a dilute part, the residual still contains the zero-density value, which is subtracted
  // here so that the excess vanishes at D = 0. The extra call has its own code, so the one
  // reported stays that of the state itself.
  if (eta0 <= 0.0) {
    double etaR0 = 0.0;
    int ierr0 = 0;
    std::string herr0;
    ETAKR(icomp, T, 0.0, etaR0, ierr0, herr0);
    etax = etaR - etaR0;
  } else {
    etax = eta0 * B1 * D + etaR;
  }
}

void ExcessViscosityCode(int icomp, double T, double D, int& ierr, std::string& herr) {
  // ETAEXC's code is that of its residual part, which these forms never set.
  if (!IsSlot(icomp) || group_or_friction_form(EtaModel(icomp))) {
    clear(ierr, herr);
    return;
  }
  // The value is discarded: the calculation is run for its code and text alone.
  double unused = 0.0;
  ETAEXC(icomp, T, D, unused, ierr, herr);
}

}  // namespace valmeko
