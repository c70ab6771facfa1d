// Temporary stand-ins for the driver's refrigerant blocks, the property access
// and the friction correlations used by the jumper pressure drops. Every
// routine reports failure: NaN results.
#include <limits>

#include "coil/jumper_neighbours.h"

namespace condenser {

RefComp REFCOMP;
HostNc HOSTNC;

namespace {
constexpr double kFailed = std::numeric_limits<double>::quiet_NaN();
}

void HPINTB(double, double, const CompVec&, double& T, double& Q, CompVec&, CompVec&, double& VL, double& VV,
            double& HL, double& HV) {
  T = Q = VL = VV = HL = HV = kFailed;
}

void TRNPTB(const platform::OneBased<int, valmeko::kMaxComponents>&, double, double, double, const CompVec&,
            double& ETA, double& TCX, int) {
  ETA = TCX = kFailed;
}

double QMOLMS(double, const CompVec&, const CompVec&) { return kFailed; }

void DPF1PX(double, double, double, double, double, double, int, double& DP) { DP = kFailed; }

void DPF2PX(int, double, const CompVec&, const CompVec&, const CompVec&, const CompVec&, double, double, double,
            double, double, double, double, double, double, double, int, double& DP) {
  DP = kFailed;
}

double DPTUBE(double, double, double, double, double, int) { return kFailed; }

void DPJMPF(double, double, double, double, double, double, double, double, double, int, double& DPF, double& DPA,
            double& DPT, double& RE, double& RC) {
  DPF = DPA = DPT = RE = RC = kFailed;
}

}  // namespace condenser
