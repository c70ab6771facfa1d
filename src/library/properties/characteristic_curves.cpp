// Ideal, Boyle, Joule-Thomson inversion and Joule inversion curves.
#include "library/properties/characteristic_curves.h"

#include <algorithm>
#include <cmath>

#include "library/eos/pressure.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr int kMaxSteps = 100;
constexpr double kTolerance = 1e-8;
constexpr double kFailureTemperature = 300.0;  // K, returned when no curve point is found

// Residual f of a curve at T and its temperature derivative h, from the
// reduced residual derivatives phi(i, j) = tau^i delta^j d^(i+j) alpha_r/dtau^i ddelta^j.
struct CurveValue {
  double f = 0.0;
  double h = 0.0;
};

class ReducedDerivatives {
 public:
  ReducedDerivatives(double T, double D, const CompVec& x, double tred, double dred)
      : tau_(tred / T), delta_(D / dred), x_(x) {}
  double operator()(int i, int j) const { return PHIRX(i, j, tau_, delta_, x_); }

 private:
  double tau_, delta_;
  const CompVec& x_;
};

// Start values: the default factor times Tred where T is 0 (or also negative,
// when negatives take the default); a negative T otherwise fails.
template <class Curve>
void solve_curve(const char* tag, double D, const CompVec& x, double& T, double default_factor,
                 bool negative_takes_default, Curve curve, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  if (T == 0.0 || (T < 0.0 && negative_takes_default)) T = default_factor * tred;
  // Every residual vanishes with the density like delta; the test scales with it
  // so that a low density does not pass an unconverged point.
  const double tolerance = kTolerance * std::min(1.0, D / dred);
  if (T > 0.0) {
    for (int step = 1; step <= kMaxSteps; ++step) {
      const CurveValue c = curve(T, ReducedDerivatives(T, D, x, tred, dred));
      if (std::abs(c.h) < 1e-40) break;
      const double Tnew = T - c.f / c.h;
      if (Tnew <= 0.0) break;
      if (std::abs(c.f) < tolerance) {
        T = Tnew;
        return;
      }
      T = Tnew;
    }
  }
  T = kFailureTemperature;
  ERRSET(kIterationNotConverged, 0, tag, " ", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace

void IDCRV(double D, const CompVec& x, double& T, int& ierr, std::string& herr) {
  const auto ideal = [&](double t, const ReducedDerivatives& phi) {
    double P = 0.0;
    PRESTD(t, D, x, P);
    return CurveValue{P / (D * GASCONST.rxgas * t) - 1.0, -phi(1, 1) / t};
  };
  solve_curve("IDCRV", D, x, T, 1.5, false, ideal, ierr, herr);
}

void BLCRV(double D, const CompVec& x, double& T, int& ierr, std::string& herr) {
  const auto boyle = [](double t, const ReducedDerivatives& phi) {
    return CurveValue{phi(0, 1) + phi(0, 2), -(phi(1, 1) + phi(1, 2)) / t};
  };
  solve_curve("BLCRV", D, x, T, 1.5, true, boyle, ierr, herr);
}

void JTCRV(double D, const CompVec& x, double& T, int& ierr, std::string& herr) {
  const auto joule_thomson = [](double t, const ReducedDerivatives& phi) {
    const double p11 = phi(1, 1);
    return CurveValue{phi(0, 1) + phi(0, 2) + p11, -(2.0 * p11 + phi(1, 2) + phi(2, 1)) / t};
  };
  solve_curve("JTCRV", D, x, T, 1.5, false, joule_thomson, ierr, herr);
}

void JICRV(double D, const CompVec& x, double& T, int& ierr, std::string& herr) {
  // d(phi11)/dT = -(phi11 + phi21)/T.
  const auto joule = [](double t, const ReducedDerivatives& phi) {
    const double p11 = phi(1, 1);
    return CurveValue{p11, -(p11 + phi(2, 1)) / t};
  };
  solve_curve("JICRV", D, x, T, 10.0, true, joule, ierr, herr);
}

}  // namespace valmeko
