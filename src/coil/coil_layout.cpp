/*
 * Turns the row-by-row tube numbering of a coil slot into tube centres, and derives jumper
 * lengths, metal volumes and fin conduction from the layout. Tube centres depend on CIRCUIT->ROW,
 * so the circuit structure has to be in place before jumper lengths or masses are asked for.
 * Neighbour conduction runs through shared per-thread blocks: TUBNBR fills TUBNB, the tube
 * temperatures go into FINHEAT.TTUBE, and FINXFR then writes FINHEAT.QFIN. SETCURCOIL stands apart
 * and passes one tube's surfaces on through CURCOIL.
 */
#include "coil/coil_layout.h"

#include <cmath>

#include "coil/coil_blocks.h"
#include "correlations/single_precision.h"

namespace condenser {

thread_local constinit TubNb TUBNB;
thread_local constinit FinHeat FINHEAT;

namespace {

constexpr double kHalfPiFin = 1.570796012878418;    // single-precision 1.570796: pi/2 of the fin surface
constexpr double kBendExtra = 0.5707963705062866;   // single-precision 0.57079635: (pi/2 - 1) of a return bend
constexpr double kNeighbourBand = 0.20000000298023224;  // single-precision 0.2
constexpr double kCopperK = 0.38600000739097595;    // single-precision 0.386 kW/(m K)
constexpr double kAluminiumK = 0.2370000034570694;  // single-precision 0.237 kW/(m K)
constexpr double kTubeKTolerance = 4.999999873689376e-6;  // single-precision 5e-6
constexpr double kFinKTolerance = 9.999999747378752e-5;   // single-precision 1e-4
constexpr double kCopperDensity = 8900.0;     // kg/m3
constexpr double kAluminiumDensity = 2700.0;  // kg/m3

double centre_distance(int k, int a, int b) {
  double xa = 0, ya = 0, xb = 0, yb = 0;
  tube_position(k, a, xa, ya);
  tube_position(k, b, xb, yb);
  return std::sqrt((ya - yb) * (ya - yb) + (xa - xb) * (xa - xb));
}

void material(double conductivity, double tolerance, std::string& name, double& density) {
  if (std::fabs(conductivity - kCopperK) < tolerance) {
    name = "copper  ";
    density = kCopperDensity;
  } else if (std::fabs(conductivity - kAluminiumK) < tolerance) {
    name = "aluminum";
    density = kAluminiumDensity;
  } else {
    name = "custom  ";
    density = 0.0;
  }
}

void add_neighbour(int tube, int neighbour) {
  int& count = TUBNB.NNBR[tube];
  // TUBNBR offers a tube at most six neighbours, two each in its own row, the row in front and the
  // row behind; the check keeps writes inside the table.
  if (count < kMaxNeighbours) TUBNB.NBR[tube][++count] = neighbour;
}

void add_pair(int a, int b) {
  add_neighbour(a, b);
  add_neighbour(b, a);
}

}  // namespace

// Subtracting the tubes of the rows in front gives the place within the row. With 10 tubes per
// row, tube 13 lies in row 2, so y = (13 - 10 - 1) PT + PT / 2 = 2.5 PT and x = PR.
void tube_position(int k, int t, double& x, double& y) {
  const int row = CIRCUIT->ROW[k][t];
  int before = 0;
  for (int r = 1; r < row; ++r) before += COILGEO.NTROW[k][r];
  y = (t - before - 1) * COILGEO.PT[k];
  if (row % 2 == 0) y += 0.5 * COILGEO.PT[k];
  x = (row - 1) * COILGEO.PR[k];
}

void JMPLEN(int ICOIL, int I1, int I2, double& L) {
  const double pt = COILGEO.PT[ICOIL];
  // A staggered pair with PT = 25 mm and PR = 22 mm is about 25.3 mm apart; the 0.3 mm left is
  // inside the 5 mm band and becomes 0.
  L = centre_distance(ICOIL, I1, I2) - pt;
  if (std::fabs(L) < kNeighbourBand * pt) L = 0.0;
}

void EDGEFAC(int ICOIL) {
  for (int i = 1; i <= COILGEO.NTUBE[ICOIL]; ++i) AIRDIST.EDGEF[ICOIL][i] = 1.0;
}

void COILMASS(int ICOIL, double& VFIN, double& MFIN, double& VTUBE, double& MTUBE, std::string& FINMAT,
              std::string& TUBEMAT) {
  const int k = ICOIL;
  const int ntube = COILGEO.NTUBE[k];
  const double pt = COILGEO.PT[k];
  double bends = 0.0;
  int unused = 0;
  for (int i = 1; i <= ntube; ++i) {
    const int next = COILGEO.CONN[k][i];
    if (next == kUnusedTube) ++unused;
    // Neither value is a tube number, so this skip must come before centre_distance looks next up.
    if (next == kOutletHeader || next == kUnusedTube) continue;
    // A return bend between neighbours (distance PT) measures pi PT / 2.
    bends += kBendExtra * pt + centre_distance(k, i, next);
  }
  const double r_out = 0.5 * COILGEO.DO[k];
  const double r_in = 0.5 * COILGEO.DI[k];
  const double tlen = COILGEO.TLEN[k];
  VTUBE = kPiSingle * (r_out * r_out - r_in * r_in) * (bends + (ntube - unused) * tlen) * COILGEO.NSECT[k];
  // Fin plates of the slab less the tube holes (unused positions included),
  // times the number of fins and their thickness.
  const double plate = COILGEO.NROW[k] * COILGEO.HFACE[k] * COILGEO.PR[k] - kPiSingle * ntube * r_out * r_out;
  VFIN = COILGEO.NSECT[k] * COILGEO.FTHK[k] * tlen * plate / COILGEO.FPITCH[k];
  double tube_density = 0.0, fin_density = 0.0;
  material(COILGEO.KTUBE[k], kTubeKTolerance, TUBEMAT, tube_density);
  material(COILGEO.KFIN[k], kFinKTolerance, FINMAT, fin_density);
  MTUBE = VTUBE * tube_density;
  MFIN = VFIN * fin_density;
}

void SETCURCOIL(int ICOIL) {
  const int k = ICOIL;
  CurCoil& c = CURCOIL;
  const double d_out = COILGEO.DO[k];
  const double fpitch = COILGEO.FPITCH[k];
  c.DIC = COILGEO.DI[k];
  c.TLC = COILGEO.TLEN[k];
  c.ISURC = COILGEO.ISURF[k];
  const double outer_tube = kPiSingle * d_out * c.TLC;
  c.AIC = kPiSingle * c.DIC * c.TLC;
  c.AMC = (c.AIC + outer_tube) / 2.0;
  // Share of the tube length left bare by the fins: a 2 mm pitch with 0.1 mm fins leaves 0.95.
  c.APC = (fpitch - COILGEO.FTHK[k]) / fpitch * outer_tube;
  // Both faces of every fin: 2 (pi/4)(DEQ^2 - DO^2) per fin, TLC / FPITCH fins.
  const double deq = COILGEO.DEQ[k];
  c.AOC = c.APC + kHalfPiFin * (deq * deq - d_out * d_out) * c.TLC / fpitch;
  // So large that the fouling resistance, its reciprocal, practically vanishes.
  c.HFIC = 1e10;
  c.HWALLC = 2.0 * COILGEO.KTUBE[k] / (d_out - c.DIC);
  c.HFOC = 1e10;
}

void TUBNBR(int ICOIL) {
  const int k = ICOIL;
  // The table serves one slot at a time; without this reset add_neighbour would append to the
  // lists of the previous call.
  for (auto& row : TUBNB.NBR) row.fill(kUnusedTube);
  TUBNB.NNBR.fill(0);
  int first = 1;  // first tube of the current row
  const int nrow = COILGEO.NROW[k];
  for (int r = 1; r <= nrow; ++r) {
    const int n = COILGEO.NTROW[k][r];
    for (int j = 1; j < n; ++j) add_pair(first + j - 1, first + j);
    first += n;
  }
  // The row behind sits half a pitch lower when the first tube centre lies
  // more than half a pitch above the face bottom; the offset alternates.
  const int offset1 = 0.5 * COILGEO.PT[k] < COILGEO.YOFF[k] ? 1 : 0;
  first = 1;
  for (int r = 1; r < nrow; ++r) {
    const int n = COILGEO.NTROW[k][r];
    const int n_next = COILGEO.NTROW[k][r + 1];
    const int first_next = first + n;
    const int offset = r % 2 == 1 ? offset1 : 1 - offset1;
    for (int j = 1; j <= n; ++j) {
      // With offset 1 tube j touches j and j + 1 of the lower-lying row behind, with offset 0 it
      // touches j - 1 and j. Looking only backwards meets each pair once, so add_pair enters no
      // duplicates.
      for (int p = j + offset - 1; p <= j + offset; ++p) {
        if (p >= 1 && p <= n_next) add_pair(first + j - 1, first_next + p - 1);
      }
    }
    first = first_next;
  }
}

void FINXFR(int ICOIL) {
  const int k = ICOIL;
  const double pt = COILGEO.PT[k];
  const double pr = COILGEO.PR[k];
  double area = COILGEO.DO[k] * COILGEO.FTHK[k] * (COILGEO.TLEN[k] / COILGEO.FPITCH[k]);
  if (COILGEO.IFIN[k] == 3) area *= 0.75;
  const double across_rows = std::sqrt(pr * pr + 0.25 * pt * pt);
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) {
    double q = 0.0;
    for (int m = 1; m <= TUBNB.NNBR[i]; ++m) {
      const int n = TUBNB.NBR[i][m];
      const double distance = CIRCUIT->ROW[k][n] == CIRCUIT->ROW[k][i] ? pt : across_rows;
      // Positive when the neighbour is hotter. Each pair is met from both sides with opposite
      // signs, so the heats of all tubes sum to zero apart from rounding.
      q += (FINHEAT.TTUBE[n] - FINHEAT.TTUBE[i]) * COILGEO.KFIN[k] * area / distance;
    }
    FINHEAT.QFIN[i] = q;
  }
}

}  // namespace condenser
