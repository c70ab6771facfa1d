#include "coil/air_distribution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "coil/coil_blocks.h"
#include "platform/console.h"
#include "platform/fortran_format.h"

namespace condenser {

namespace {

constexpr int kMaxStripSegments = 5;  // profile segments one tube strip may span

// Face-velocity profile of one slot: piecewise linear between its points,
// extended flat below the first and above the last point.
struct Profile {
  int n;
  const platform::OneBased<double, kMaxProfilePoints>& y;
  const platform::OneBased<double, kMaxProfilePoints>& v;

  // Velocity at height h on the segment between points j-1 and j.
  double on_segment(int j, double h) const {
    const double width = y[j] - y[j - 1];
    if (width <= 0.0) return v[j];
    return v[j - 1] + (v[j] - v[j - 1]) * (h - y[j - 1]) / width;
  }

  // Exact integral over the whole profile (trapezoids of the linear pieces).
  double integral() const {
    double sum = 0.0;
    for (int j = 1; j < n; ++j) sum += 0.5 * (v[j] + v[j + 1]) * (y[j + 1] - y[j]);
    return sum;
  }
};

// Integral of the velocity over the strip [a, b], walking down the profile
// segment by segment from the upper edge (midpoint values are exact for the
// linear pieces).
double strip_integral(const Profile& prof, double a, double b, int icoil, int tube) {
  if (b <= a) return 0.0;  // a tube placed above the face
  double sum = 0.0;
  double top = b;
  if (top > prof.y[prof.n]) {
    platform::write_line(platform::free_line("BAD INPUT COIL DATA, MESSAGE FROM DISTR4, LOOP 20"));
    const double above_bottom = std::max(a, prof.y[prof.n]);
    sum += prof.v[prof.n] * (top - above_bottom);
    top = above_bottom;
    if (top <= a) return sum;
  }
  if (top <= prof.y[1]) return sum + prof.v[1] * (top - a);  // strip below the profile
  int j = 2;
  while (prof.y[j] < top) ++j;
  for (int segment = 1; segment <= kMaxStripSegments; ++segment) {
    const double bottom = std::max(a, prof.y[j - 1]);
    sum += prof.on_segment(j, 0.5 * (top + bottom)) * (top - bottom);
    if (std::fabs(a - bottom) < 1e-6) return sum;
    if (j == 2) return sum + prof.v[1] * (bottom - a);  // strip reaches below the first point
    top = bottom;
    --j;
  }
  platform::write_line(platform::free_line("ERROR IN DISTR4, LOOP 25, IIO,ITUBE=", icoil, tube));
  return sum;
}

// Row 1: every tube owns a strip one pitch high centred on it; the first strip
// starts at the bottom of the face, the last ends at its top.
void first_row_shares(int k) {
  const Profile prof{AIRPROF.NPROF[k], AIRPROF.HPROF[k], AIRPROF.VPROF[k]};
  const double pt = COILGEO.PT[k];
  const double yoff = COILGEO.YOFF[k];
  const double total = prof.integral();
  const int n1 = COILGEO.NTROW[k][1];
  for (int i = 1; i <= n1; ++i) {
    const double a = i == 1 ? 0.0 : yoff + (i - 1.5) * pt;
    const double b = i == n1 ? COILGEO.HFACE[k] : yoff + (i - 0.5) * pt;
    AIRDIST.AIRFR[k][i] = strip_integral(prof, a, b, k, i) / total;
  }
}

// A profile that cannot give shares (fewer than two points, no flow) is
// replaced by a flat one over the face.
void ensure_usable_profile(int k) {
  const Profile prof{AIRPROF.NPROF[k], AIRPROF.HPROF[k], AIRPROF.VPROF[k]};
  if (prof.n >= 2 && prof.n <= kMaxProfilePoints && prof.integral() > 0.0) return;
  platform::write_line(platform::free_line(
      "BAD INPUT COIL DATA, MESSAGE FROM DISTR4: the air-velocity profile carries no flow; a uniform one is used"));
  AIRPROF.NPROF[k] = 2;
  AIRPROF.HPROF[k][1] = 0.0;
  AIRPROF.HPROF[k][2] = COILGEO.HFACE[k];
  AIRPROF.VPROF[k][1] = 1.0;
  AIRPROF.VPROF[k][2] = 1.0;
}

// Upstream tubes of the tubes of row r, which starts at tube first, behind
// row f (the row in front; an empty row between them is skipped); ybot and
// gtop are the heights of each row's first tube centre and of the gap above
// its last tube centre.
void upstream_tubes(int k, int r, int f, int first, const platform::OneBased<double, kMaxRows>& ybot,
                    const platform::OneBased<double, kMaxRows>& gtop) {
  const int n = COILGEO.NTROW[k][r];
  const int nfront = COILGEO.NTROW[k][f];
  const int front_first = first - nfront;
  const int front_last = first - 1;
  const double h = 0.5 * COILGEO.PT[k];
  // Upstream tube numbers are kept inside the row in front when rows differ in length.
  const auto front = [&](int tube) { return std::clamp(tube, front_first, front_last); };
  auto& iup1 = AIRDIST.IUP1[k];
  auto& iup2 = AIRDIST.IUP2[k];
  auto& fup1 = AIRDIST.FUP1[k];
  auto& fup2 = AIRDIST.FUP2[k];
  const bool sits_lower = ybot[f] > ybot[r];    // bottom tube lower than the one in front
  const bool sits_further = gtop[r] > gtop[f];  // top tube further below the face top
  for (int p = 1; p <= n; ++p) {
    const int i = first + p - 1;
    const int q = i - n;
    if (p == 1 && n > 1) {
      iup1[i] = front(i - nfront);
      if (sits_lower) {
        fup1[i] = ybot[f] / (ybot[f] + h);
      } else {
        fup1[i] = 1.0;
        iup2[i] = front(i - nfront + 1);
        fup2[i] = 0.5;
      }
    } else if (p < n) {
      fup1[i] = fup2[i] = 0.5;
      iup1[i] = front(sits_further ? q - 1 : q);
      iup2[i] = front(sits_further ? q : q + 1);
    } else if (sits_further) {
      iup1[i] = front(q - 1);
      fup1[i] = 0.5;
      iup2[i] = front(q);
      fup2[i] = 1.0;
    } else {
      iup1[i] = front(q);
      fup1[i] = gtop[f] / (gtop[f] + h);
    }
  }
}

}  // namespace

void DISTR4(int icoil) {
  const int k = icoil;
  ensure_usable_profile(k);
  first_row_shares(k);

  const double pt = COILGEO.PT[k];
  const double yoff = COILGEO.YOFF[k];
  const int nrow = COILGEO.NROW[k];
  platform::OneBased<double, kMaxRows> ybot{}, gtop{};
  for (int r = 1; r <= nrow; ++r) {
    // Even rows are staggered half a pitch, downward when there is room.
    if (r % 2 == 1) {
      ybot[r] = yoff;
    } else {
      ybot[r] = yoff > 0.5 * pt ? yoff - 0.5 * pt : yoff + 0.5 * pt;
    }
    gtop[r] = COILGEO.HFACE[k] - (COILGEO.NTROW[k][r] - 1) * pt - ybot[r];
  }
  for (int i = 1; i <= kMaxTubes; ++i) {
    AIRDIST.IUP2[k][i] = 0;
    AIRDIST.FUP2[k][i] = 0.0;
  }
  int first = COILGEO.NTROW[k][1] + 1;
  int front = 1;
  for (int r = 2; r <= nrow; ++r) {
    if (COILGEO.NTROW[k][r] == 0) continue;
    if (COILGEO.NTROW[k][front] > 0) upstream_tubes(k, r, front, first, ybot, gtop);
    first += COILGEO.NTROW[k][r];
    front = r;
  }
  for (int i = COILGEO.NTROW[k][1] + 1; i < first; ++i) {
    double share = AIRDIST.FUP1[k][i] * AIRDIST.AIRFR[k][AIRDIST.IUP1[k][i]];
    if (AIRDIST.IUP2[k][i] != 0) share += AIRDIST.FUP2[k][i] * AIRDIST.AIRFR[k][AIRDIST.IUP2[k][i]];
    AIRDIST.AIRFR[k][i] = share;
  }
}

}  // namespace condenser
