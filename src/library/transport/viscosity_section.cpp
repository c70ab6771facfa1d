// RDETA: the viscosity section of a fluid file. The term groups are stored in
// the order the viscosity routines walk them (see ViscosityGroup), whatever
// order the section lists them in.
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "library/eos/reverse_polish.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {

thread_local constinit platform::LazyBlock<ViscCoef> VISCCOEF;
thread_local constinit ViscCnt VISCNT;
thread_local constinit TrnVars TRNVARS;
thread_local constinit EtaParts ETAPARTS;

namespace {

// Fields a term line carries: (a, t), (a, t, d, l) or (a, t, d, r, l).
enum class TermShape { kAT, kATDL, kATDRL };

struct Section {
  SectionInput& in;
  std::size_t i;
  char form;  // third character of the model code
};

double version(const Section& s) { return FLDCONST.version[s.i]; }

// Counts of groups read from one line are checked together against the term
// table before any of them is stored. A close-packed count may be negative.
bool store_counts(Section& s, std::initializer_list<std::pair<ViscosityGroup, int>> counts) {
  long used = 0;
  for (std::size_t g = kViscDilute; g <= kViscGroups; ++g) used += static_cast<long>(ViscosityGroupSize(s.i, g));
  for (const auto& [group, count] : counts) {
    const long size = group == kViscClosePacked ? std::labs(count) : count;
    if (!s.in.check_count(size, used, kMaxViscosityTerms, "viscosity term")) return false;
    used += size;
  }
  for (const auto& [group, count] : counts) VISCNT.n[s.i][group] = count;
  return true;
}

// The terms of one group, at the group's own positions; fields the line does not carry are 0.
bool read_terms(Section& s, ViscosityGroup group, TermShape shape) {
  const std::size_t first = ViscosityGroupStart(s.i, group);
  const std::size_t last = first + ViscosityGroupSize(s.i, group);
  for (std::size_t k = first; k < last; ++k) {
    double& a = VISCCOEF->a[s.i][k];
    double& t = VISCCOEF->t[s.i][k];
    double& d = VISCCOEF->d[s.i][k];
    double& r = VISCCOEF->r[s.i][k];
    std::int32_t& l = VISCCOEF->l[s.i][k];
    d = r = 0.0;
    l = 0;
    const bool ok = shape == TermShape::kAT     ? s.in.read(a, t)
                    : shape == TermShape::kATDL ? s.in.read(a, t, d, l)
                                                : s.in.read(a, t, d, r, l);
    if (!ok) return false;
  }
  return true;
}

// Collision-integral code, sigma, epsilon/k and the dilute-gas reducing line.
// Sigma and epsilon/k divide in a collision integral the section names, the
// reducing values in every dilute-gas part.
bool read_dilute_head(Section& s) {
  TRNCODES.hcieta[s.i] = s.in.read_code();
  const bool collision = !same_code(TRNCODES.hcieta[s.i], kNoModel);
  return s.in.read(TRNVARS.sigma[s.i]) &&
         (!collision || s.in.check(NotAbove("Lennard-Jones diameter", TRNVARS.sigma[s.i]))) &&
         s.in.read(TRNVARS.epsk[s.i]) &&
         (!collision || s.in.check(NotAbove("Lennard-Jones energy", TRNVARS.epsk[s.i]))) &&
         s.in.read_positive(std::array{&TRNVARS.tDilute[s.i], &TRNVARS.fDilute[s.i]},
                            std::array{"dilute-gas reducing temperature", "dilute-gas reducing viscosity"});
}

// Initial-density count, its reducing line and its terms.
bool read_initial_density(Section& s) {
  int n = 0;
  if (!s.in.read(n) || !store_counts(s, {{kViscInitial, n}})) return false;
  if (n <= 0) return true;
  return s.in.read_positive(std::array{&TRNVARS.tInitial[s.i], &TRNVARS.fInitial[s.i]},
                            std::array{"initial-density reducing temperature", "initial-density reducing volume"}) &&
         read_terms(s, kViscInitial, TermShape::kAT);
}

bool read_residual_reducing(Section& s) {
  return s.in.read_positive(
      std::array{&TRNVARS.tResidual[s.i], &TRNVARS.dResidual[s.i], &TRNVARS.fResidual[s.i]},
      std::array{"residual reducing temperature", "residual reducing density", "residual reducing viscosity"});
}

// The residual groups in the section's order: close-packed density, the
// exponential pair, then the polynomial and rational groups.
bool read_residual_terms(Section& s) {
  return read_terms(s, kViscClosePacked, TermShape::kAT) &&
         read_terms(s, kViscExponentialNum, TermShape::kATDL) &&
         read_terms(s, kViscExponentialDen, TermShape::kATDL) &&
         read_terms(s, kViscPolynomial, TermShape::kATDRL) &&
         read_terms(s, kViscRationalNum, TermShape::kATDRL) && read_terms(s, kViscRationalDen, TermShape::kATDRL);
}

bool read_vs0(Section& s) {
  TRNCODES.hvs0[s.i] = s.in.read_code();
  int dil = 0, ini = 0, cp = 0, poly = 0, rn = 0, rd = 0, en = 0, ed = 0;
  if (!s.in.read(dil, ini, cp, poly, rn, rd, en, ed)) return false;
  if (!store_counts(s, {{kViscDilute, dil}, {kViscInitial, ini}, {kViscClosePacked, cp}, {kViscPolynomial, poly},
                        {kViscRationalNum, rn}, {kViscRationalDen, rd}, {kViscExponentialNum, en},
                        {kViscExponentialDen, ed}})) {
    return false;
  }
  if (dil > 0 && !read_dilute_head(s)) return false;
  if (!read_terms(s, kViscDilute, TermShape::kAT)) return false;
  if (cp + poly + rn + rd > 0 && !read_residual_reducing(s)) return false;
  return read_terms(s, kViscInitial, TermShape::kAT) && read_residual_terms(s);
}

bool read_vs1(Section& s) {
  int dil = 0;
  if (!s.in.read(dil) || !store_counts(s, {{kViscDilute, dil}})) return false;
  if (dil > 0 && !read_dilute_head(s)) return false;
  if (!read_terms(s, kViscDilute, TermShape::kAT) || !read_initial_density(s)) return false;
  int cp = 0, poly = 0, rn = 0, rd = 0, en = 0, ed = 0;
  if (!s.in.read(cp, poly, rn, rd, en, ed)) return false;
  if (!store_counts(s, {{kViscClosePacked, cp}, {kViscPolynomial, poly}, {kViscRationalNum, rn},
                        {kViscRationalDen, rd}, {kViscExponentialNum, en}, {kViscExponentialDen, ed}})) {
    return false;
  }
  return read_residual_reducing(s) && read_residual_terms(s);
}

// Thirteen fixed coefficients; files before version 6.099 lack the exponent and the reducing density.
bool read_vs2(Section& s) {
  auto& a = VISCCOEF->a[s.i];
  const bool full = version(s) >= 6.099;
  if (!s.in.read(TRNVARS.sigma[s.i]) || !s.in.read(TRNVARS.epsk[s.i]) || !s.in.read(a[1])) return false;
  VISCCOEF->t[s.i][1] = 0.5;
  if (full && !s.in.read(VISCCOEF->t[s.i][1])) return false;
  for (std::size_t k = 2; k <= 12; ++k) {
    if (!s.in.read(a[k])) return false;
  }
  if (full) {
    if (!s.in.read(a[13])) return false;
  } else {
    a[13] = FLDCONST.dcrit[s.i];
  }
  TRNVARS.tDilute[s.i] = 1.0;
  TRNVARS.fDilute[s.i] = 1.0;
  VISCNT.vs2Flag[s.i] = 1;
  return true;
}

// Friction theory: rows 1-7 of three coefficients up to version 8.0, five
// after it; row 8 from version 9.0 on.
bool read_vs4(Section& s) {
  if (!s.in.check_slot(1, static_cast<int>(kMaxComponents), "the friction-theory viscosity model")) return false;
  int dil = 0, num = 0, den = 0;
  if (!s.in.read(dil, num, den) ||
      !store_counts(s, {{kViscDilute, dil}, {kViscDiluteNum, num}, {kViscDiluteDen, den}})) {
    return false;
  }
  if (dil > 0 && !read_dilute_head(s)) return false;
  if (!read_terms(s, kViscDilute, TermShape::kAT) || !read_terms(s, kViscDiluteNum, TermShape::kAT) ||
      !read_terms(s, kViscDiluteDen, TermShape::kAT) || !read_initial_density(s)) {
    return false;
  }
  auto& rows = VISCCOEF->friction[s.i];
  const bool five = version(s) > 8.0;
  for (std::size_t row = 1; row <= 7; ++row) {
    auto& c = rows[row];
    c = {};
    if (!(five ? s.in.read(c[1], c[2], c[3], c[4], c[5]) : s.in.read(c[1], c[2], c[3]))) return false;
  }
  rows[8] = {};
  return version(s) < 9.0 || s.in.read(rows[8][1], rows[8][2], rows[8][3], rows[8][4], rows[8][5]);
}

// Chung form: its own dilute part, the three parameters and the dense-fluid rows.
bool read_vs5(Section& s) {
  if (!s.in.check_slot(1, static_cast<int>(kMaxComponents), "the Chung viscosity model")) return false;
  const std::size_t i = s.i;
  int nchung = 0;
  if (!s.in.read(nchung) || !store_counts(s, {{kViscChung, nchung}})) return false;
  if (nchung > 0) {
    if (!read_dilute_head(s)) return false;
    VISCCOEF->chungSigma[i] = TRNVARS.sigma[i];
    VISCCOEF->chungEpsk[i] = TRNVARS.epsk[i];
  }
  if (!read_terms(s, kViscChung, TermShape::kAT) || !read_initial_density(s)) return false;
  TRNVARS.fResidual[i] = 1.0;
  VISCNT.vs5Flag[i] = 1;
  if (!s.in.read(VISCCOEF->chungOmega[i], VISCCOEF->chungMur[i], VISCCOEF->chungKappa[i])) return false;
  int rows = 0;
  if (!s.in.read(rows) || !s.in.check_count(rows, 0, kMaxChungRows, "Chung dense-fluid row")) return false;
  VISCCOEF->nChungRows[i] = rows;
  auto& table = VISCCOEF->chungRows[i];
  table[1] = {0.0, VISCCOEF->chungSigma[i], VISCCOEF->chungEpsk[i], VISCCOEF->chungOmega[i], VISCCOEF->chungMur[i],
              VISCCOEF->chungKappa[i]};
  for (std::size_t row = 1; row <= static_cast<std::size_t>(rows); ++row) {
    auto& c = table[row];
    if (!s.in.read(c[1], c[2], c[3], c[4], c[5])) return false;
  }
  return true;
}

// Equations in the reverse-Polish language; the equation reader takes the rest of the section.
void read_vs7(Section& s, int icomp, int& ierr, std::string& herr) {
  const std::size_t i = s.i;
  if (!same_code(TRNCODES.hcieta[i], kNoModel) &&
      !(s.in.read(TRNVARS.sigma[i]) && s.in.read(TRNVARS.epsk[i]) &&
        s.in.read(TRNVARS.tDilute[i], TRNVARS.fDilute[i]) && s.in.read(TRNVARS.rpnConst1[i], TRNVARS.rpnConst2[i]))) {
    return;
  }
  platform::OneBased<double, kMaxComponents> x{};
  x[1] = 1.0;
  RPNEQN(-1, icomp, s.in.unit(), 0.0, 0.0, x, 0.0, ierr, herr);
}

}  // namespace

void RDETA(platform::LineReader& unit, int icomp, const std::string& model, int& ierr, std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  if (!unit.is_open() || !in.check_slot(1, static_cast<int>(kComponentSlots), "a viscosity model")) return;
  Section s{in, static_cast<std::size_t>(icomp), three(model)[2]};
  const std::size_t i = s.i;
  TRNCODES.hcieta[i].clear();
  TRNCODES.hetaend[i] = kNoModel;
  if (!in.read_limits(VISCCOEF->tmin[i], VISCCOEF->tmax[i], VISCCOEF->pmax[i], VISCCOEF->dmax[i])) return;
  if (s.form == '2' || s.form == '3' || s.form == '7') TRNCODES.hcieta[i] = in.read_code();
  TRNVARS.tDilute[i] = TRNVARS.fDilute[i] = 0.0;
  TRNVARS.tResidual[i] = TRNVARS.dResidual[i] = TRNVARS.fResidual[i] = 0.0;
  VISCNT.n[i] = {};
  VISCNT.vs2Flag[i] = VISCNT.vs5Flag[i] = 0;
  if (s.form == '7') {
    read_vs7(s, icomp, ierr, herr);
    return;
  }
  bool ok = false;
  switch (s.form) {
    case '0': ok = read_vs0(s); break;
    case '1':
    case '6': ok = read_vs1(s); break;
    case '2': ok = read_vs2(s); break;
    case '4': ok = read_vs4(s); break;
    case '5': ok = read_vs5(s); break;
    default: ok = read_initial_density(s); break;  // "VS3" and unknown forms
  }
  if (!ok) return;
  TRNCODES.hetaend[i] = in.read_code();
  if (s.form == '4') return;
  if (TRNVARS.tDilute[i] == 0.0) TRNVARS.tDilute[i] = TRNVARS.tResidual[i];
  if (TRNVARS.fDilute[i] == 0.0) TRNVARS.fDilute[i] = TRNVARS.fResidual[i];
}

}  // namespace valmeko
