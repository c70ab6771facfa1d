// Transport entry: the choice between a fluid's own correlations and extended
// corresponding states, the range checks and the merging of their results.
#include "library/flash/argument_checks.h"
#include "library/transport/transport_entry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "library/eos/limits_check.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/transport/conductivity.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "platform/fixed_text.h"

namespace valmeko {

// Calculates viscosity and thermal conductivity at a state, each from the fluid's own correlation
// or from extended corresponding states. TRNPRP finds out whether the composition is a single
// component, lets TRNCHK choose the methods, runs them, and calls TRNCHK again in mode 1 to merge
// codes, texts and values. This flag pair, the range texts and the range codes carry the choice
// from the first check to the last, so the steps must run in that order on one thread. TRNDRV
// differentiates numerically through repeated TRNPRP calls.
thread_local constinit TrnPure TRNPURE;

namespace {

constexpr std::int32_t kIgnoreTransportRanges = -777;  // transport switch: no range fall-back, no mixture test
constexpr std::size_t kRangeOpeningLength = 37;        // "One or more inputs are out of range;" and one character

// Range-check texts of the last call, without their opening sentence.
thread_local std::string eta_range_text, tcx_range_text;
// Their codes: the check before the correlations run holds for the merging
// after them (same T, D and x), so it is not made twice.
struct RangeCodes {
  int eta = 0, tcx = 0;
  bool checked = false;
};
thread_local RangeCodes range_codes;

bool no_code(const std::string& code) { return platform::is_blank(code) || same_code(code, kNoModel); }

// Both codes must be absent: a fluid with a viscosity model alone passes this test.
bool unavailable(int i) { return no_code(MODELCODES.code[slot_index(i)][kModelEta]) && no_code(MODELCODES.code[slot_index(i)][kModelTcx]); }

void report(int number, const std::string& hrout, const std::string& hstr2, int& ierr, std::string& herr) {
  ERRSET(number, 0, hrout, hstr2, 0.0, 0.0, 0.0, ierr, herr);
}

// True when some present component has no transport pair value towards the present components after it.
bool pairs_missing(const CompVec& x) {
  constexpr int kTested[] = {1, 2, 3, 6, 7};
  for (int i = 1; i < FLDCONST.nc; ++i) {
    if (x[slot_index(i)] <= 0.0) continue;
    int count = 0;
    for (int j = i + 1; j <= FLDCONST.nc; ++j) {
      if (x[slot_index(j)] <= 0.0) continue;
      // One non-zero value among the tested numbers is enough for a pair to count as present; the
      // other numbers of the line have no say.
      for (int k : kTested) count += std::abs(TransportPairValue(k, i, j)) > 1e-20 ? 1 : 0;
    }
    if (count == 0) return true;
  }
  return false;
}

// Stores the codes as LIMCHK gave them. The callers may zero their own copies afterwards without
// changing what the after-checks read.
void range_checks(double T, double D, const CompVec& x, int& limEta, int& limTcx) {
  double tmin = 0, tmax = 0, dmax = 0, pmax = 0;
  LIMCHK("ETA", T, D, 0.0, x, tmin, tmax, dmax, pmax, limEta, eta_range_text);
  LIMCHK("TCX", T, D, 0.0, x, tmin, tmax, dmax, pmax, limTcx, tcx_range_text);
  range_codes = RangeCodes{limEta, limTcx, true};
}

// A text no longer than the opening gives an empty result, which also keeps substr within its
// range.
std::string without_opening(const std::string& text) {
  return std::string(
      platform::trim_right(text.size() > kRangeOpeningLength ? text.substr(kRangeOpeningLength) : std::string()));
}

// The message of kTransportInputsOutOfRange: its own text, then the range
// texts (the second only when it differs), each with two blanks.
void compose_both_out_of_range(std::string& herr) {
  std::string text = std::string(platform::trim_right(herr)) + "  " + eta_range_text + "  ";
  if (eta_range_text != tcx_range_text) text += tcx_range_text + "  ";
  // The joined text can outgrow the message field, so it is cut at its fixed length.
  herr = text.substr(0, std::min(text.size(), kMessageLength));
}

void before(int icomp, double D, const CompVec& x, double T, int& ierr, std::string& herr) {
  if (icomp > 0) {
    if (unavailable(icomp)) return report(kTransportNotAvailable, "", "", ierr, herr);
  } else {
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      // Absent components need no model. With one fluid loaded it is tested whatever its fraction
      // reads.
      if ((x[slot_index(i)] > 0.0 || FLDCONST.nc == 1) && unavailable(i)) {
        return report(kTransportNotAvailable, "", "", ierr, herr);
      }
    }
  }
  // Applies to mixtures only, and only while the switch is 0; any other value of the switch lets
  // them through without the pair test.
  if (icomp == 0 && FLDCONST.nc >= 2 && LIBFLAGS.trnflag == 0 && pairs_missing(x)) {
    if (LIBFLAGS.iwater != 0 && x[slot_index(LIBFLAGS.iwater)] > 0.05) {
      report(kTransportWaterMixture, "", "", ierr, herr);
    }
    if (LIBFLAGS.ialcohol != 0) report(kTransportAlcoholMixture, "", "", ierr, herr);
  }
  // Mixtures stop here with both TRNPURE flags still false, as TRNCHK reset them; the range checks
  // below are for a single component.
  if (ierr > 0 || icomp == 0) return;
  int limEta = 0, limTcx = 0;
  range_checks(T, D, x, limEta, limTcx);
  // At zero density, or with the range switch set, the codes are dropped so that the fluid's own
  // correlations stay in use.
  if (LIBFLAGS.trnflag == kIgnoreTransportRanges || D == 0.0) limEta = limTcx = 0;
  // A positive range code sends the property to corresponding states, while a negative one is a
  // warning and keeps the correlation: limEta = 1 clears the flag, limEta = -1 does not.
  TRNPURE.eta = !begins(EtaModel(icomp), "EC") && limEta <= 0;
  TRNPURE.tcx = !begins(TcxModel(icomp), "EC") && limTcx <= 0;
}

// A value that is not a finite number is as erroneous as a negative one.
void reject_absurd(double& v) {
  // Has to come first, because a NaN compares false with every bound and would pass the tests that
  // follow.
  if (!std::isfinite(v)) {
    v = kUnsetValue;
  } else if (v > 1e6) {
    // Turning the sign lets the negative-value test in the after-checks catch it: 2e6 becomes
    // -2e6, is reported, and ends as the unset value.
    v = -v;
  }
}

// Merges the separate codes into one. For a single component, errors of the correlations come
// first, then range errors, then warnings of the correlations, then range warnings; corresponding
// states and absurd values follow.
void after(int icomp, double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr, int ierrEta,
           int ierrTcx, int ierrEcs, std::string& herr, const std::string& herrEta, const std::string& herrTcx,
           const std::string& herrEcs) {
  // The stored codes are copied and cleared at once, so they serve one merge and cannot leak into
  // a later call.
  const RangeCodes checked = range_codes;
  range_codes = RangeCodes{};
  // A missing reference correlation overrides all other outcomes, and the early return leaves eta
  // and tcx as they came in.
  if (ierrEcs == kReferenceCorrelationMissing) {
    eta_range_text.clear();
    tcx_range_text.clear();
    ierr = kReferenceCorrelationMissing;
    herr = herrEcs;
    return;
  }
  if (icomp > 0) {
    int limEta = checked.eta, limTcx = checked.tcx;
    // Covers a mode 1 call that no range check preceded; otherwise the stored codes and texts are
    // reused.
    if (!checked.checked) range_checks(T, D, x, limEta, limTcx);
    // The fresh check has just filled the store again, so it is cleared a second time.
    range_codes = RangeCodes{};
    if (D == 0.0) limEta = limTcx = 0;
    // A text is only read when its check gave a code (a clear check leaves blanks).
    eta_range_text = limEta != 0 ? without_opening(eta_range_text) : std::string();
    tcx_range_text = limTcx != 0 ? without_opening(tcx_range_text) : std::string();
    // The order of this chain is the precedence. With ierrEta = -5 and limTcx = 1 the range error
    // wins, because every error branch stands before the first warning branch.
    if (ierrEta > 0) {
      ierr = ierrEta, herr = herrEta;
    } else if (ierrTcx > 0) {
      ierr = ierrTcx, herr = herrTcx;
    } else if (limEta > 0 && limTcx <= 0) {
      report(kViscosityInputsOutOfRange, "error 75", eta_range_text, ierr, herr);
    } else if (limEta > 0 && limTcx > 0) {
      report(kTransportInputsOutOfRange, "", "", ierr, herr);
      // Runs after report, since it extends the text that report has put into herr.
      compose_both_out_of_range(herr);
    } else if (limTcx > 0) {
      report(kConductivityInputsOutOfRange, "error 76", tcx_range_text, ierr, herr);
    } else if (ierrEta < 0) {
      ierr = ierrEta, herr = herrEta;
    } else if (ierrTcx < 0) {
      ierr = ierrTcx, herr = herrTcx;
    } else if (limEta < 0) {
      report(-kViscosityInputsOutOfRange, "warning -75", eta_range_text, ierr, herr);
    } else if (limTcx < 0) {
      report(-kConductivityInputsOutOfRange, "warning -76", tcx_range_text, ierr, herr);
    }
  }
  // A corresponding-states error replaces a warning or a clear code, but its warning is taken only
  // when nothing else was reported: with ierr = -76, a code of 3 gets through and -3 does not.
  if ((ierrEcs > 0 && ierr <= 0) || (ierrEcs < 0 && ierr == 0)) {
    ERRSET(kEcsFallbackFailed, ierrEcs, std::string(platform::trim_right(herrEcs)), "", 0.0, 0.0, 0.0, ierr, herr);
  }
  reject_absurd(eta);
  reject_absurd(tcx);
  // The unset value is itself negative, so a property that no method filled is reported here too,
  // unless an error already stands.
  if (ierr <= 0 && (eta < 0.0 || tcx < 0.0)) report(kTransportValueErroneous, "", "", ierr, herr);
  if (eta < 0.0) eta = kUnsetValue;
  if (tcx < 0.0) tcx = kUnsetValue;
}

}  // namespace

void TRNCHK(int mode, int icomp, double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr,
            int& ierrEta, int& ierrTcx, int& ierrEcs, std::string& herr, std::string& herrEta,
            std::string& herrTcx, std::string& herrEcs) {
  if (mode == 1) {
    after(icomp, T, D, x, eta, tcx, ierr, ierrEta, ierrTcx, ierrEcs, herr, herrEta, herrTcx, herrEcs);
    return;
  }
  range_codes = RangeCodes{};
  // On entry ierr is an input: it becomes the transport switch unless the range-ignoring value is
  // already set. It must be read before the next line zeroes it.
  if (LIBFLAGS.trnflag != kIgnoreTransportRanges) LIBFLAGS.trnflag = ierr;
  ierrEta = ierrTcx = ierr = ierrEcs = 0;
  eta = tcx = kUnsetValue;
  TRNPURE = TrnPure{};
  herr.clear();
  herrEta.clear();
  herrTcx.clear();
  herrEcs.clear();
  before(icomp, D, x, T, ierr, herr);
}

void TRNPRP(double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr, std::string& herr) {
  // Set before any check, so that each early return leaves both results marked as not calculated.
  eta = tcx = kUnsetValue;
  if (!InputsUsable("TRNPRP", {Temperature(T), Density(D)}, x, ierr, herr)) return;
  ierr = 0;
  // Leaves with a clear code; the unset values are the caller's only sign that nothing was
  // calculated.
  if (T <= 0.0 || D < 0.0) return;
  int icomp = 0;
  PURECMP(x, icomp);
  int ierrEta = 0, ierrTcx = 0, ierrEcs = 0;
  std::string herrEta, herrTcx, herrEcs;
  TRNCHK(0, icomp, T, D, x, eta, tcx, ierr, ierrEta, ierrTcx, ierrEcs, herr, herrEta, herrTcx, herrEcs);
  if (StopsTheCall(ierr)) return;
  double etaEcs = kUnsetValue, tcxEcs = kUnsetValue;
  if (icomp > 0) {
    if (TRNPURE.eta) ETAKT(icomp, T, D, eta, ierrEta, herrEta);
    // The enhancement of the conductivity needs this viscosity: it is not worked out twice.
    const bool eta_known = TRNPURE.eta && ierrEta == 0 && herrEta.empty();
    // The viscosity is handed over only when it came without code or text; otherwise the
    // conductivity routine is told that none is known.
    if (TRNPURE.tcx) TCXKT(icomp, T, D, eta_known ? std::optional<double>(eta) : std::nullopt, tcx, ierrTcx, herrTcx);
    // One corresponding-states call yields both properties, but only those without their own
    // correlation are taken, so a good correlation value is never overwritten.
    if (!TRNPURE.eta || !TRNPURE.tcx) {
      TRNECS(T, D, x, etaEcs, tcxEcs, ierrEcs, herrEcs);
      if (!TRNPURE.eta) eta = etaEcs;
      if (!TRNPURE.tcx) tcx = tcxEcs;
    }
  } else {
    // A mixture model that does not begin with EC leaves its property unset, which the
    // after-checks then report.
    const bool ecsEta = begins(MIXMODEL.heta, "EC"), ecsTcx = begins(MIXMODEL.htcx, "EC");
    if (ecsEta || ecsTcx) {
      TRNECS(T, D, x, etaEcs, tcxEcs, ierrEcs, herrEcs);
      if (ecsEta) eta = etaEcs;
      if (ecsTcx) tcx = tcxEcs;
    }
  }
  TRNCHK(1, icomp, T, D, x, eta, tcx, ierr, ierrEta, ierrTcx, ierrEcs, herr, herrEta, herrTcx, herrEcs);
}

// Makes five TRNPRP calls, one at the state and one on each side in T and in D. An unusable T or D
// returns with d untouched.
void TRNDRV(double T, double D, const CompVec& x, TransportDerivatives& d) {
  if (T <= 0.0 || D < 0.0) return;
  d = TransportDerivatives{};
  constexpr double kStepT = 0.001, kStepD = 1e-5;
  // Keeps D - kStepD from going negative: D = 0 is moved to 1e-5, and the three densities used are
  // 0, 1e-5 and 2e-5.
  D = std::max(D, kStepD);
  // Codes and messages are dropped here, so the differences are formed from whatever values TRNPRP
  // returns.
  auto at = [&](double t, double rho, double& eta, double& tcx) {
    int ierr = 0;
    std::string herr;
    TRNPRP(t, rho, x, eta, tcx, ierr, herr);
  };
  double e0, l0, eTp, lTp, eTm, lTm, eDp, lDp, eDm, lDm;
  at(T, D, e0, l0);
  at(T + kStepT, D, eTp, lTp);
  at(T - kStepT, D, eTm, lTm);
  at(T, D + kStepD, eDp, lDp);
  at(T, D - kStepD, eDm, lDm);
  d.detadd = (eDp - eDm) / (2 * kStepD);
  d.detadt = (eTp - eTm) / (2 * kStepT);
  // The divisor is 1e-10, so a change of 1e-12 in one viscosity already moves this result by 0.01;
  // a smaller step would amplify rounding further.
  d.d2etadd2 = (eDp - 2 * e0 + eDm) / (kStepD * kStepD);
  d.d2etadt2 = (eTp - 2 * e0 + eTm) / (kStepT * kStepT);
  d.dtcxdd = (lDp - lDm) / (2 * kStepD);
  d.dtcxdt = (lTp - lTm) / (2 * kStepT);
  d.d2tcxdd2 = (lDp - 2 * l0 + lDm) / (kStepD * kStepD);
  d.d2tcxdt2 = (lTp - 2 * l0 + lTm) / (kStepT * kStepT);
}

}  // namespace valmeko
