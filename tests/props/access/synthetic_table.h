#pragma once
// A small look-up table whose node values follow known smooth functions of P
// and h (or T), so that interpolated values can be checked against the
// functions themselves. Rows 500..2500 kPa (uniform), 10 grid columns from
// 10000 to 46000 J/mol, saturation nodes in columns 11 and 12.
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser::testing {

struct SyntheticTable {
  static constexpr int kRows = 5;
  static constexpr int kGrid = 10;
  static constexpr double kPlow = 500.0;
  static constexpr double kDp = 500.0;
  static constexpr double kHmin = 10000.0;
  static constexpr double kDh = 4000.0;

  // Saturated liquid and vapour enthalpies and temperatures of a row.
  static double hl(double P) { return 20000.0 + 2.0 * P; }
  static double hv(double P) { return 40000.0 + P; }
  static double t_bubble(double P) { return 250.0 + 0.02 * P; }
  static double t_dew(double P) { return 255.0 + 0.02 * P; }
  // Temperature at a grid node: bilinear in P and h, increasing in h.
  static double temperature(double P, double h) { return 200.0 + 0.002 * h + 0.001 * P + 1e-8 * h * P; }
  static double quality(double P, double h) { return (h - hl(P)) / (hv(P) - hl(P)); }
  // Node volumes and properties: linear in T and P.
  static double vl(double P, double T) { return 0.08 + 1e-4 * T + 1e-6 * P; }
  static double vv(double P, double T) { return 2.0 + 0.01 * T - 5e-4 * P; }
  static double cp(double P, double T) { return 100.0 + 0.1 * T + 0.001 * P; }
  static double eta_l(double P, double T) { return 2e-4 - 2e-7 * T + 1e-9 * P; }
  static double eta_v(double P, double T) { return 1e-5 + 1e-8 * T + 1e-10 * P; }
  static double tcx_l(double P, double T) { return 8e-5 - 1e-7 * T + 1e-9 * P; }
  static double tcx_v(double P, double T) { return 1e-5 + 1e-8 * T + 2e-10 * P; }

  static double row_pressure(int i) { return kPlow + (i - 1) * kDp; }

  static void fill_node(int j, int i, double P, double h, double T, double q) {
    TableGrid& g = TABLEGRID;
    g.PTAB[i] = P;
    g.QTAB[j][i] = q;
    g.HTAB[j][i] = h;
    g.TTAB[j][i] = T;
    g.VLTAB[j][i] = vl(P, T);
    g.VVTAB[j][i] = vv(P, T);
    g.VTAB[j][i] = q <= 0.0 ? vl(P, T) : q >= 1.0 ? vv(P, T) : vl(P, T) + q * (vv(P, T) - vl(P, T));
    g.CVTAB[j][i] = 0.8 * cp(P, T);
    g.CPTAB[j][i] = cp(P, T);
    g.WTAB[j][i] = 500.0 - T;
    g.ETALTAB[j][i] = eta_l(P, T);
    g.TCXLTAB[j][i] = tcx_l(P, T);
    g.ETAVTAB[j][i] = eta_v(P, T);
    g.TCXVTAB[j][i] = tcx_v(P, T);
    for (int k = 1; k <= kTablePhaseComponents; ++k) {
      g.XTAB[j][i][k] = k == 1 ? 1.0 - 1e-5 * P : (k == 2 ? 1e-5 * P : 0.0);
      g.YTAB[j][i][k] = k == 1 ? 1.0 - 2e-5 * T : (k == 2 ? 2e-5 * T : 0.0);
    }
  }

  // Fills TABLEHDR, TABLEGRID and HOSTNC (one component, R134A).
  static void install() {
    TABLEHDR = TableHdr{};
    TableHdr& h = TABLEHDR;
    h.IUSETB = 1;
    h.PLOW = kPlow;
    h.PHIGH = row_pressure(kRows);
    h.DPTAB = kDp;
    h.NP = kRows;
    h.NH = kGrid;
    h.HMIN = kHmin;
    h.DHTAB = kDh;
    h.HMAX = kHmin + (kGrid - 1) * kDh;
    h.ISATL = kGrid + 1;
    h.ISATV = kGrid + 2;
    h.T1 = 300.0;
    h.T2 = 250.0;
    for (int r = 1; r <= 5; ++r) {
      for (int c = 1; c <= 5; ++c) {
        h.TABMAT1[r][c] = r + 0.1 * c;
        h.TABMAT2[r][c] = -r * 0.5 + c;
      }
    }
    ShapeTableNodes(kRows);
    for (int i = 1; i <= kRows; ++i) {
      const double P = row_pressure(i);
      for (int j = 1; j <= kGrid; ++j) {
        const double hj = kHmin + (j - 1) * kDh;
        fill_node(j, i, P, hj, temperature(P, hj), quality(P, hj));
      }
      fill_node(kGrid + 1, i, P, hl(P), t_bubble(P), 0.0);
      fill_node(kGrid + 2, i, P, hv(P), t_dew(P), 1.0);
    }
    TABLEGRID.TITLE = "Synthetic table";
    TABLEGRID.TABFLD[1] = "R134A";
    HOSTNC = HostNc{};
    HOSTNC.NC = 1;
    HOSTNC.ICOMP[1] = 1;
    REFCOMP.XMASS = {};
    REFCOMP.XMASS[1] = 1.0;
    REFCOMP.XMOLE = {};
    REFCOMP.XMOLE[1] = 1.0;
  }
};

}  // namespace condenser::testing
