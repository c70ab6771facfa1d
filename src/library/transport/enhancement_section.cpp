// RDTK: the critical-enhancement section of a fluid file.
#include <algorithm>

#include "library/eos/reverse_polish.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_text.h"
#include "library/transport/conductivity_store.h"

namespace valmeko {

// Reads the critical-enhancement section of one slot into thread-local stores. Four limits come
// first for every model, then the model code selects the reader: constants for "TK6", the
// expression reader for "TK7", and term tables for any other code. Reading stops at the first
// failure, and values stored until then remain.
thread_local constinit platform::LazyBlock<TkData> TKDATA;
thread_local constinit platform::LazyBlock<TkParms> TKPARMS;

namespace {

// "TK6": two counts, a line of two values not kept, then j1 constants.
void read_tk6(SectionInput& in, std::size_t i) {
  int j1 = 0, j2 = 0;
  // With both counts adding up to less than one, nothing more is read. With 0 and 2, the pair of
  // unused values is still consumed before the return.
  if (!in.read(j1, j2) || j1 + j2 < 1) return;
  double unused1 = 0.0, unused2 = 0.0;
  if (!in.read(unused1, unused2) || j1 < 1) return;
  if (!in.check_count(j1, 0, kMaxEnhancementConstants, "critical-enhancement constant")) return;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(j1); ++k) {
    if (!in.read(TKPARMS->value[i][k])) return;
  }
}

// "TK1" to "TK4": reducing line and single-part terms; "TK1" also its second part.
void read_terms(SectionInput& in, std::size_t i, const std::string& code) {
  auto& x = *TKDATA;
  const bool tk1 = same_code(code, "TK1");
  int m1 = 0, m2 = 0, m3 = 0;
  if (!in.read(m1, m2, m3)) return;
  // The second part of "TK1" follows the single-part terms, so neither count may be negative there.
  if (tk1 && (!in.check_count(m1, 0, kMaxEnhancementTerms, "critical-enhancement term") ||
              !in.check_count(m3, m1, kMaxEnhancementTerms, "critical-enhancement term"))) {
    return;
  }
  // A negative count is checked as zero and stored unchanged; the test for at least one term below
  // then skips the reducing line and the terms.
  if (!tk1 && !in.check_count(std::max(m1, 0), 0, kMaxEnhancementTerms, "critical-enhancement term")) return;
  x.m1[i] = m1;
  x.m2[i] = m2;
  x.m3[i] = m3;
  if (m1 >= 1) {
    const bool tk4 = same_code(code, "TK4");
    // "TK4" carries one more number, placed second, so the values after it shift by one place.
    if (!(tk4 ? in.read(x.tkred[i], x.tk4extra[i], x.dkred[i], x.lkred[i])
              : in.read(x.tkred[i], x.dkred[i], x.lkred[i]))) {
      return;
    }
    for (std::size_t k = 1; k <= static_cast<std::size_t>(m1); ++k) {
      if (!(tk1 ? in.read(x.c[i][k], x.e1[i][k], x.e2[i][k], x.e3[i][k], x.e4[i][k], x.flag[i][k])
                : in.read(x.c[i][k]))) {
        return;
      }
    }
  }
  if (!tk1 || m3 < 1 || !in.read(x.t2red[i], x.d2red[i])) return;
  // The second part continues in the same arrays, after the first: m1 = 2 and m3 = 3 fill rows 3
  // to 5. It shares c, e1, e2 and flag, and adds p and q.
  const auto first = static_cast<std::size_t>(m1 + 1);
  for (std::size_t k = first; k < first + static_cast<std::size_t>(m3); ++k) {
    if (!in.read(x.c[i][k], x.e1[i][k], x.p[i][k], x.e2[i][k], x.q[i][k], x.flag[i][k])) return;
  }
}

}  // namespace

void RDTK(platform::LineReader& unit, int icomp, const std::string& model, int& ierr, std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  if (!unit.is_open() || !in.check_slot(1, static_cast<int>(kComponentSlots), "a critical enhancement")) return;
  const auto i = static_cast<std::size_t>(icomp);
  auto& limits = TKDATA->limits[i];
  if (!in.read(limits[1]) || !in.read(limits[2]) || !in.read(limits[3]) || !in.read(limits[4])) return;
  if (same_code(model, "TK6")) {
    read_tk6(in, i);
  } else if (same_code(model, "TK7")) {
    platform::OneBased<double, kMaxComponents> x{};
    // The composition is the pure component. It has only kMaxComponents entries, so a higher slot,
    // such as a reference fluid's, leaves it all zero.
    if (icomp <= static_cast<int>(kMaxComponents)) x[i] = 1.0;
    RPNEQN(-3, icomp, unit, 0.0, 0.0, x, 0.0, ierr, herr);
  } else {
    read_terms(in, i, model);
  }
}

double CriticalEnhancementStart(int icomp) {
  // A slot out of range answers 0.0 instead of indexing past the table.
  if (icomp < 0 || icomp > static_cast<int>(kComponentSlots)) return 0.0;
  return TKDATA->limits[static_cast<std::size_t>(icomp)][1];
}

}  // namespace valmeko
