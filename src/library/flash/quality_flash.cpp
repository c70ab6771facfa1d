// Flashes at given temperature or pressure and vapour quality.
#include "library/flash/argument_checks.h"
#include "library/flash/quality_flash.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "library/flash/balance_miss.h"
#include "library/flash/input_codes.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_newton_split.h"
#include "library/flash/quality_split_bracket.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/state_checks.h"
#include "library/saturation/envelope_continuation.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/two_phase_pure.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// A given quality within this of 0 or 1 asks for the saturated end (the
// saturation point answers, the bulk properties take the given quality).
constexpr double kEndBand = 1e-8;
// A molar quality within this of 0 or 1 is the saturated end itself.
constexpr double kEndQuality = 1e-12;

// Saturation point of kind (kBubbleAtT, kDewAtT, kBubbleAtP, kDewAtP) into the
// outputs.
void saturation_point(double& T, double& P, const CompVec& z, int kind, double& D, double& Dl, double& Dv,
                      CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  double qs = 0.0;
  SATTP(T, P, z, kind, kSattpNoStart, D, Dl, Dv, x, y, qs, ierr, herr);
}

// Two-phase states of a pure (or pseudo-pure) fluid at quality q.
void pure_fluid(double& T, double& P, double q, const CompVec& z, int icomp, int iFlag, int kind, double a0,
                double& D, double& Dl, double& Dv, CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  saturation_point(T, P, z, kind, D, Dl, Dv, x, y, ierr, herr);
  if (ierr > 0 || LIBFLAGS.ppfflag[icomp] != 1) return;
  double td = iFlag == kQualityGivenT ? a0 : T, pd = iFlag == kQualityGivenP ? a0 : P, ddew = 0.0, dl_scratch = 0.0;
  saturation_point(td, pd, z, kind + 1, ddew, dl_scratch, Dv, x, y, ierr, herr);
  if (iFlag == kQualityGivenT) {
    P = q * pd + (1.0 - q) * P;
  } else {
    T = (1.0 - q) * T + q * td;
    double qq = q;
    QITER2(T, P, qq, D, kLetterQuality, Dl, Dv, ierr, herr);
  }
}

// Above the top of a blend's bubble or dew line the two-phase iteration finds
// no point on that line at the given T (or P) to start from and reports that
// point's search as not converged. The saturation point itself tells whether
// the given value lies above the top of its line (the critical point for the
// bubble line at given T, the highest temperature or pressure the walk along
// the envelope reached otherwise): that refusal, with the top in its message,
// replaces the iteration's error.
void refusal_above_envelope(double T, double P, const CompVec& z, int iFlag, int& ierr, std::string& herr) {
  if (ierr != kBubblePointFailed && ierr != kDewPointFailed) return;
  const bool given_t = iFlag == kQualityGivenT;
  const int bubble_kind = given_t ? kBubbleAtT : kBubbleAtP;
  double t = T, p = P, d = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int e = 0;
  std::string text;
  saturation_point(t, p, z, ierr == kBubblePointFailed ? bubble_kind : bubble_kind + 1, d, dl, dv, x, y, e, text);
  if (e == (given_t ? kTemperatureAboveCritical : kPressureAboveCritical)) ierr = e, herr = text;
}

// Next to the critical point the TP flash's vapour fraction at the given T
// (or P) may step across q, from one phase to a finite fraction or between
// splits further apart than 1e-9: the refusal names the two fractions.
void refusal_without_split(int iFlag, double from, double to, int& ierr, std::string& herr) {
  char text[kMessageLength];
  std::snprintf(text, sizeof text,
                "No split of this quality found next to the critical point: the TP flash's vapour fraction "
                "steps from %.12g to %.12g (0 or 1: one phase).",
                from, to);
  ierr = 0;
  ERRSET(kTwoPhaseNotConverged, kGenericErrorSubcode, iFlag == kQualityGivenT ? "TQFLSH" : "PQFLSH", text, 0.0, 0.0,
         0.0, ierr, herr);
}

// The error record (ERRCMN, ERRTXT) of the two-phase iteration's failure, or
// of the refusal above the envelope that replaced it. The searches after it
// (the TP flashes of the bracket) record errors of their own, and the outer
// level forms the message of the last one recorded: where they end without an
// answer of their own, that record is put back, so that its error comes with
// its message.
struct IterationFailure {
  ErrCmn record;
  ErrTxt text;
};

// A blend's state at a quality inside the band of a saturated end, from the
// end's saturation point in the outputs (kind as SATTP's iFlash). The end's
// phases with the given quality attached miss the balance of z by the
// incipient phase's share f (q, or 1 - q at the dew end) times its distance
// from z, some 1e-9. To order f the split at q keeps the end's incipient
// phase w and has the own phase (z - f w) / (1 - f): the saturation point of
// that own phase, found from the end's, gives T or P, the incipient phase and
// the densities, whose phases close the balance to order f^2. Where that
// point is not found the state is refused.
void inside_end_band(double& T, double& P, double qmol, const CompVec& z, int kind, double& D, double& Dl,
                     double& Dv, CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  const bool bubble = IsBubbleKind(kind);
  const double f = bubble ? qmol : 1.0 - qmol;
  if (ierr > 0 || f < kEndQuality) return;
  CompVec& own = bubble ? x : y;
  const CompVec& incipient = bubble ? y : x;
  for (int i = 1; i <= FLDCONST.nc; ++i) own[i] = (z[i] - f * incipient[i]) / (1.0 - f);
  if (NewtonSaturationFrom(kind, z, T, P, Dl, Dv, x, y)) {
    D = bubble ? Dl : Dv;
    return;
  }
  ierr = 0;
  ERRSET(kTwoPhaseNotConverged, kGenericErrorSubcode, IsKindAtT(kind) ? "TQFLSH" : "PQFLSH",
         "No split of this quality found next to the saturated end: the saturation point of the shifted phase "
         "did not converge.",
         0.0, 0.0, 0.0, ierr, herr);
}

// The refusals after which the split is sought by Newton steps continued in
// the fraction (see quality_newton_split.h): no split found next to the
// critical point; at given T above the critical point, where no bubble point
// exists but the isotherm may still cross the dew line twice; and at given P
// below the envelope's top a saturation point's refusal of P above its line:
// within some 1e-3 in ln(Dl/Dv) of the critical point the walk along the
// envelope at given P ends short of the line's top, so that an isobar the
// line still reaches there is refused too.
bool refused_next_to_envelope_top(int iFlag, int ierr) {
  return ierr == kTwoPhaseNotConverged || (iFlag == kQualityGivenT && ierr == kTemperatureAboveCritical) ||
         (iFlag == kQualityGivenP && ierr == kPressureAboveCritical);
}

// A blend: the general two-phase iteration; where it finds no split and the
// state is not above the envelope (next to the critical point), the split of
// the TP flash that gives q back; where that fails too, at given T above the
// critical point, or at given P above the top a walk along a saturation line
// reached, the split by Newton steps; or the refusal above.
void mixture(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double a0, double& Dl,
             double& Dv, CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  double tbub = 0.0, tdew = 0.0, pbub = 0.0, pdew = 0.0, dlbub = 0.0, dvdew = 0.0, t = T, p = P, q_out = 0.0;
  CompVec ybub{}, xdew{};
  const char* code = iFlag == kQualityGivenT ? "TQ" : "PQ";
  ABFL2(code, a0, q, z, kq, kSatBoundsComputed, tbub, tdew, pbub, pdew, dlbub, dvdew, ybub, xdew, t, p, Dl, Dv, x, y,
        q_out, ierr, herr);
  const int iteration_ierr = ierr;
  std::optional<IterationFailure> failure =
      ierr > 0 ? std::optional<IterationFailure>({ERRCMN, ERRTXT}) : std::nullopt;
  refusal_above_envelope(T, P, z, iFlag, ierr, herr);
  if (ierr != iteration_ierr) failure = IterationFailure{ERRCMN, ERRTXT};
  if (iFlag == kQualityGivenT) P = p;
  else T = t;
  // Next to the critical point the iteration's last passes accept a split
  // whose phases miss the balance of z by more than an answer may.
  const bool loose = ierr == 0 && NearCriticalDensities(Dl, Dv) &&
                     BalanceMiss(z, x, y, MolarQuality(q, kq, x, y)) > kAnswerBalance;
  // Above the top of the dew line, up to that of the bubble line (higher
  // where the envelope's highest pressure lies on the bubble side), the
  // isobar still crosses the two-phase region between two bubble points: the
  // refusal of the dew point is no refusal of the state.
  const bool above_dew_line = iFlag == kQualityGivenP && iteration_ierr == kDewPointFailed &&
                              ierr == kPressureAboveCritical;
  const bool unsplit = loose || above_dew_line || ierr == kTwoPhaseNotConverged || ierr == kBubblePointFailed ||
                       ierr == kDewPointFailed;
  double from = 0.0, to = 0.0;
  const SplitSearch found = unsplit ? BracketedQualitySplit(T, P, q, z, iFlag, kq, Dl, Dv, x, y, from, to)
                                    : SplitSearch::kFailed;
  if (found == SplitSearch::kFound) {
    ierr = 0;
    herr.assign(kMessageLength, ' ');
  } else if (found == SplitSearch::kNoSplit) {
    refusal_without_split(iFlag, from, to, ierr, herr);
  } else if (loose) {
    ierr = 0;
    ERRSET(kTwoPhaseNotConverged, kGenericErrorSubcode, iFlag == kQualityGivenT ? "TQFLSH" : "PQFLSH",
           "No split of this quality found next to the critical point: the two-phase iteration's phases miss "
           "the balance of the composition.",
           0.0, 0.0, 0.0, ierr, herr);
  } else if (failure && ierr == failure->record.ierr) {
    ERRCMN = failure->record, ERRTXT = failure->text;
  }
  if (found != SplitSearch::kFound && refused_next_to_envelope_top(iFlag, ierr) &&
      NewtonQualitySplit(T, P, q, z, iFlag, kq, Dl, Dv, x, y)) {
    ierr = 0;
    herr.assign(kMessageLength, ' ');
  }
}

}  // namespace

void AQFLSH(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w,
            double& qmol, int& ierr, std::string& herr) {
  const std::string code = iFlag == kQualityGivenT ? "TQ" : "PQ";
  const Input given = iFlag == kQualityGivenT   ? Temperature(T)
                      : iFlag == kQualityGivenP ? PositivePressure(P)
                                                : Finite("q", q);
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  D = 0.0;
  if (!InputsUsable(code + "FLSH", {given, Finite("q", q)}, z, ierr, herr)) {
    // No fluid loaded, or inputs no state has: no values, only the error.
    return ClearOutputs(iFlag == kQualityGivenT ? P : T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, qmol);
  }
  bool searched = false;
  {
    NestingGuard nested;
    int icomp = 0;
    XYINIT(icomp, z, x, y);
    double tcs = 0.0, pcs = 0.0, dcs = 0.0;
    int ierr0 = 0;
    std::string herr0;
    SATMAXTP(icomp, z, tcs, pcs, dcs, ierr0, herr0);
    const int bubble_kind = iFlag == kQualityGivenT ? kBubbleAtT : kBubbleAtP;
    const double a0 = iFlag == kQualityGivenT ? T : P;
    bool input_ok = true;
    if (iFlag == kQualityGivenT) {
      P = 0.0;
      if (input_ok && T > tcs + 1e-8)
        ERRSET(kTemperatureAboveCritical, 0, "TQFLSH", " ", T, tcs, 0.0, ierr, herr), input_ok = false;
    } else if (iFlag == kQualityGivenP) {
      T = 300.0;
      if (input_ok && (P > pcs + 1e-6 || P <= 0.0))
        ERRSET(kPressureAboveCritical, 0, "PQFLSH", " ", P / 1000.0, pcs / 1000.0, 0.0, ierr, herr), input_ok = false;
    } else if (input_ok) {
      ERRSET(kWrongInputValue, 0, "AQFLSH", "iFlag", 0.0, 0.0, 0.0, ierr, herr), input_ok = false;
    }
    if (input_ok && (q < 0.0 || q > 1.0))
      ERRSET(kQualityOutOfRange, 0, code, " ", q, 0.0, 0.0, ierr, herr), input_ok = false;
    if (input_ok && iFlag == kQualityGivenT) {
      // The phases at T are the saturation at T itself: the stored one of a
      // temperature up to 1e-9 K away holds a liquid whose pressure at T
      // misses by its dP/dT at constant density (some 1e3 kPa/K).
      SatCacheForgetOther(icomp, kBubbleAtT, z, T);
      SatCacheForgetOther(icomp, kDewAtT, z, T);
    }
    searched = input_ok;
    if (input_ok) {
      if (q <= kEndBand || 1.0 - q <= kEndBand) {
        const int kind = q <= kEndBand ? bubble_kind : bubble_kind + 1;
        saturation_point(T, P, z, kind, D, Dl, Dv, x, y, ierr, herr);
        if (icomp == 0) inside_end_band(T, P, MolarQuality(q, kq, x, y), z, kind, D, Dl, Dv, x, y, ierr, herr);
      } else if (icomp > 0) {
        pure_fluid(T, P, q, z, icomp, iFlag, bubble_kind, a0, D, Dl, Dv, x, y, ierr, herr);
      } else {
        mixture(T, P, q, z, iFlag, kq, a0, Dl, Dv, x, y, ierr, herr);
      }
    }
    qmol = MolarQuality(q, kq, x, y);
  }
  if (AtOuterLevel()) FLSHCHK(code, T, D, P, z, ierr, herr);
  if (std::abs(qmol) < kEndQuality) qmol = 0.0;
  if (std::abs(qmol - 1.0) < kEndQuality) qmol = 1.0;
  double p_work = 0.0, q_out = 0.0;
  TWOPHP(kBulkDensity, ierr, qmol, T, p_work, D, Dl, Dv, z, x, y, q_out, e, h, s, Cv, Cp, w);
  // A failed search leaves values of its own steps (a start value, the
  // blend's critical-point estimate): no state, so none is handed back. A
  // state the search found outside the equation's range (the limit check's
  // error) is a state: it comes back with that error, and qmol with it.
  if (searched && StopsTheCall(ierr))
    ClearOutputs(iFlag == kQualityGivenT ? P : T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w);
}

void PQFLSH(double P, double q, const CompVec& z, int kq, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double p = P, qmol = 0.0;
  AQFLSH(T, p, q, z, kQualityGivenP, kq, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, qmol, ierr, herr);
}

void TQFLSH(double T, double q, const CompVec& z, int kq, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double t = T, qmol = 0.0;
  AQFLSH(t, P, q, z, kQualityGivenT, kq, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, qmol, ierr, herr);
}

}  // namespace valmeko
