// RDTCX: the thermal-conductivity section of a fluid file.
#include <array>

#include "library/eos/reverse_polish.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "library/transport/conductivity_store.h"

namespace valmeko {

// Reads one slot's thermal-conductivity section into TCXDATA, with the model codes going to
// TRNCODES. RDTCX checks the slot, reads the four limits and picks a reader by the third character
// of the model name. The readers take their lines in file order and report failure as false. After
// a successful one RDTCX reads the enhancement code that follows, except for '2', whose reader
// takes it midway. Order matters throughout, because counts read early decide how many lines come
// next. TCXDATA is per thread, so a section read in one thread does not fill another's.
thread_local constinit platform::LazyBlock<TcxData> TCXDATA;

namespace {

struct Section {
  SectionInput& in;
  std::size_t i;
};

// Terms k = first .. first + n - 1, each line (a, t) or (a, t, d, l).
bool read_terms(Section& s, std::size_t first, int n, bool four) {
  auto& x = *TCXDATA;
  // With first = 6 and n = 4 this fills terms 6 to 9; n = 0 reads nothing and succeeds. A failed
  // line leaves the terms before it stored.
  for (std::size_t k = first; k < first + static_cast<std::size_t>(n); ++k) {
    const std::size_t i = s.i;
    if (!(four ? s.in.read(x.a[i][k], x.t[i][k], x.d[i][k], x.l[i][k]) : s.in.read(x.a[i][k], x.t[i][k]))) {
      return false;
    }
  }
  return true;
}

// One value per line into a(first..last).
bool read_fixed(Section& s, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k <= last; ++k) {
    if (!s.in.read(TCXDATA->a[s.i][k])) return false;
  }
  return true;
}

// The background's reducing temperature, density and conductivity.
bool read_background_reducing(Section& s) {
  auto& x = *TCXDATA;
  return s.in.read_positive(std::array{&x.tbred[s.i], &x.dbred[s.i], &x.lbred[s.i]},
                            std::array{"background reducing temperature", "background reducing density",
                                       "background reducing conductivity"});
}

// General term sums.
bool read_tc1(Section& s) {
  auto& x = *TCXDATA;
  const std::size_t i = s.i;
  int n1 = 0, n2 = 0;
  // n2 is checked along with n1 because all four groups share one row of 40 terms.
  if (!s.in.read(n1, n2) || !s.in.check_count(n1, 0, kMaxConductivityTerms, "conductivity term") ||
      !s.in.check_count(n2, n1, kMaxConductivityTerms, "conductivity term")) {
    return false;
  }
  x.n1[i] = n1;
  x.n2[i] = n2;
  if (n1 > 0 && !s.in.read_positive(std::array{&x.t0red[i], &x.l0red[i]},
                                    std::array{"dilute-gas reducing temperature", "dilute-gas reducing conductivity"})) {
    return false;
  }
  if (!read_terms(s, 1, n1 + n2, false)) return false;
  int n3 = 0, n4 = 0;
  if (!s.in.read(n3, n4) || !s.in.check_count(n3, n1 + n2, kMaxConductivityTerms, "conductivity term") ||
      !s.in.check_count(n4, n1 + n2 + n3, kMaxConductivityTerms, "conductivity term")) {
    return false;
  }
  x.n3[i] = n3;
  x.n4[i] = n4;
  // Without background terms no reducing line is read, so the next line is already the enhancement
  // code.
  if (n3 + n4 == 0) return true;
  // Background terms continue after the dilute ones: n1 = 3 and n2 = 2 fill terms 1 to 5, so these
  // start at 6.
  return read_background_reducing(s) && read_terms(s, static_cast<std::size_t>(n1 + n2 + 1), n3 + n4, true);
}

// Hard-coded correlation with coefficients from the file.
bool read_tc0(Section& s) {
  auto& x = *TCXDATA;
  const std::size_t i = s.i;
  TRNCODES.htc0[i] = s.in.read_code();
  platform::OneBased<int, 4> n{};
  if (!s.in.read(n[1], n[2], n[3], n[4])) return false;
  int terms = 0;
  for (std::size_t g = 1; g <= 4; ++g) {
    // terms holds the sum of the groups before g, so counts of 10, 5, 20 and 5 just fill the row.
    if (!s.in.check_count(n[g], terms, kMaxConductivityTerms, "conductivity term")) return false;
    terms += n[g];
  }
  x.n1[i] = n[1];
  x.n2[i] = n[2];
  x.n3[i] = n[3];
  x.n4[i] = n[4];
  if (terms > 0 && !read_background_reducing(s)) return false;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(terms); ++k) {
    if (!s.in.read(x.a[i][k], x.t[i][k], x.d[i][k], x.l[i][k], x.flag[i][k])) return false;
  }
  return true;
}

// Chapman-Enskog dilute part and rational background; with the "TK2"
// enhancement seventeen further constants follow the enhancement code.
bool read_tc2(Section& s) {
  TRNCODES.hcitcx[s.i] = s.in.read_code();
  if (!read_fixed(s, 1, 13)) return false;
  TRNCODES.htk[s.i] = s.in.read_code();
  // Without an enhancement model the section ends at the code, and constants 14 to 30 are not
  // read.
  return same_code(TRNCODES.htk[s.i], kNoModel) || read_fixed(s, 14, 30);
}

// One value between the third and fourth constants goes to t(3), so a(4..26) keep their positions.
bool read_tc3(Section& s) {
  return read_fixed(s, 1, 3) && s.in.read(TCXDATA->t[s.i][3]) && read_fixed(s, 4, 26);
}

// Corresponding-states method of Chung et al.
bool read_tc5(Section& s) {
  // The Chung arrays have kMaxComponents entries, fewer slots than RDTCX itself may accept, so the
  // narrower range is checked before any indexing.
  if (!s.in.check_slot(1, static_cast<int>(kMaxComponents), "the Chung conductivity model")) return false;
  auto& x = *TCXDATA;
  const std::size_t i = s.i;
  if (!s.in.read_positive(x.sigma[i], "Lennard-Jones diameter") ||
      !s.in.read_positive(x.epsk[i], "Lennard-Jones energy") ||
      !s.in.read(x.omega[i], x.mur[i], x.kappa[i])) {
    return false;
  }
  auto& rows = x.chungRows[i];
  // Row 1 starts as the component's own parameters and stays so when n5 is 0; a table read below
  // overwrites it. The leading 0.0 fills the unused column 0.
  rows[1] = {0.0, x.sigma[i], x.epsk[i], x.omega[i], x.mur[i], x.kappa[i]};
  int n5 = 0;
  if (!s.in.read(n5) || !s.in.check_count(n5, 0, kMaxTcxChungRows, "Chung table row")) return false;
  x.n5[i] = n5;
  for (std::size_t row = 1; row <= static_cast<std::size_t>(n5); ++row) {
    if (!s.in.read(rows[row][1], rows[row][2], rows[row][3], rows[row][4], rows[row][5])) return false;
  }
  return true;
}

// Equations in the reverse-Polish language.
bool read_tc7(Section& s, int icomp, int& ierr, std::string& herr) {
  TRNCODES.hcitcx[s.i].clear();
  platform::OneBased<double, kMaxComponents> x{};
  // Pure composition for the slot; a slot beyond the components leaves x all zero instead of
  // writing outside it.
  if (icomp <= static_cast<int>(kMaxComponents)) x[static_cast<std::size_t>(icomp)] = 1.0;
  RPNEQN(-2, icomp, s.in.unit(), 0.0, 0.0, x, 0.0, ierr, herr);
  // A negative ierr still counts as success, so RDTCX goes on to read the enhancement code.
  return ierr <= 0;
}

}  // namespace

void RDTCX(platform::LineReader& unit, int icomp, const std::string& model, int& ierr, std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  if (!unit.is_open() || !in.check_slot(1, static_cast<int>(kComponentSlots), "a conductivity model")) return;
  Section s{in, static_cast<std::size_t>(icomp)};
  const std::size_t i = s.i;
  if (!in.read_limits(TCXDATA->tmin[i], TCXDATA->tmax[i], TCXDATA->pmax[i], TCXDATA->dmax[i])) return;
  // Cleared first, so that a reader failing before any code is read does not leave the slot with
  // the enhancement model of an earlier fluid.
  TRNCODES.htk[i].clear();
  bool ok = false;
  switch (three(model)[2]) {
    case '0': ok = read_tc0(s); break;
    case '2':
      read_tc2(s);
      return;  // the enhancement code came before the last constants
    case '3': ok = read_tc3(s); break;
    case '5': ok = read_tc5(s); break;
    case '7': ok = read_tc7(s, icomp, ierr, herr); break;
    default: ok = read_tc1(s); break;
  }
  if (ok) TRNCODES.htk[i] = in.read_code();
}

}  // namespace valmeko
