// RDANC: the body of an auxiliary-equation section of a fluid file.
#include "library/auxiliary/auxiliary_store.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"

namespace valmeko {

thread_local constinit platform::LazyBlock<AncCoef> ANCCOEF;

namespace {

enum AncillaryKind { kPl = 1, kPs, kDl, kDv, kMlt, kSbl, kStn, kDe };

AncillaryBlock& block_of(int kind) {
  switch (kind) {
    case kPl: return ANCCOEF->pl;
    case kPs: return ANCCOEF->ps;
    case kDl: return ANCCOEF->dl;
    case kDv: return ANCCOEF->dv;
    case kMlt: return ANCCOEF->mlt;
    default: return ANCCOEF->sbl;
  }
}

// Ancillary, melting and sublimation equations: reducing line, three counts, terms.
void read_ancillary(SectionInput& in, std::size_t i, int kind) {
  double tred = 0.0, vred = 0.0;
  int n1 = 0, n2 = 0, n3 = 0;
  if (!in.read(tred, vred) || !in.read(n1, n2, n3)) return;
  // The ancillaries use the first group only, and a count of 0 or below reads
  // no term; the melting and sublimation lines walk all three groups, so none
  // of their counts may be negative.
  const bool grouped = kind == kMlt || kind == kSbl;
  long terms = 0;
  if (grouped) {
    for (const int count : {n1, n2, n3}) {
      if (!in.check_count(count, terms, kMaxAncillaryTerms, "term")) return;
      terms += count;
    }
  } else {
    terms = n1 > 0 ? n1 : 0;
    if (!in.check_count(terms, 0, kMaxAncillaryTerms, "term")) return;
  }
  AncillaryBlock& b = block_of(kind);
  b.tred[i] = tred;
  b.vred[i] = vred;
  b.nterms[i] = {0, n1, n2, n3};
  for (std::size_t k = 1; k <= static_cast<std::size_t>(terms); ++k) {
    if (!in.read(b.coef[i][k], b.expo[i][k])) return;
  }
}

void read_surface_tension(SectionInput& in, std::size_t i) {
  int n = 0;
  if (!in.read(n) || !in.check_count(n > 0 ? n : 0, 0, kMaxSurfaceTensionTerms, "surface-tension term")) return;
  ANCCOEF->nsigma[i] = n;
  if (!in.skip_lines(1)) return;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n > 0 ? n : 0); ++k) {
    if (!in.read(ANCCOEF->sigma0[i][k], ANCCOEF->sigexp[i][k])) return;
  }
}

void read_dielectric(SectionInput& in, std::size_t i) {
  double r1 = 0.0, r2 = 0.0, r3 = 0.0;
  platform::OneBased<int, 4> n{};
  if (!in.read(r1, r2, r3) || !in.read(n[1], n[2], n[3], n[4])) return;
  long terms = 0;
  for (std::size_t g = 1; g <= 4; ++g) {
    if (!in.check_count(n[g], terms, kMaxDielectricTerms, "dielectric term")) return;
    terms += n[g];
  }
  ANCCOEF->rde1[i] = r1;
  ANCCOEF->rde2[i] = r2;
  ANCCOEF->rde3[i] = r3;
  for (std::size_t g = 1; g <= 4; ++g) ANCCOEF->nde[i][g] = n[g];
  for (std::size_t k = 1; k <= static_cast<std::size_t>(terms); ++k) {
    if (!in.read(ANCCOEF->cde[i][k], ANCCOEF->tde[i][k], ANCCOEF->dde[i][k], ANCCOEF->ede[i][k])) return;
  }
}

}  // namespace

void RDANC(platform::LineReader& unit, int icomp, int mode, int& ierr, std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  // The four lines after the section head (limits and unused values) carry nothing kept here.
  if (!in.skip_lines(4) || mode < kPl || mode > kDe) return;
  if (!in.check_slot(1, static_cast<int>(kMaxComponents), "an auxiliary equation")) return;
  const auto i = static_cast<std::size_t>(icomp);
  if (mode == kStn) {
    read_surface_tension(in, i);
  } else if (mode == kDe) {
    read_dielectric(in, i);
  } else {
    read_ancillary(in, i, mode);
  }
}

}  // namespace valmeko
