// RDTRN: the extended-corresponding-states transport section of a fluid file.
#include <array>

#include "library/setup/fluid_sections.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "library/transport/ecs_store.h"
#include "platform/fixed_text.h"

namespace valmeko {

// Fills one component slot of the corresponding-states store from a fluid file, in strict line
// order, since each read starts where the last one stopped. Limits come first, then the reference
// fluid's code and file name, its model codes, the Lennard-Jones values and the polynomial tables,
// with some lines present only from certain file versions on. The first failed read or check ends
// the section and leaves later fields as they were. The store is thread-local, so a calculation
// sees only what its own thread has read.
thread_local constinit platform::LazyBlock<EcsTrn> ECSTRN;

namespace {

constexpr std::size_t kNameStart = 4;  // three-character code and one separating character

// Counts of a polynomial and its lines of four numbers.
bool read_table(SectionInput& in, int count, platform::OneBased2<double, kMaxEcsTerms, kEcsTermValues>& table) {
  for (std::size_t k = 1; k <= static_cast<std::size_t>(count); ++k) {
    auto& row = table[k];
    if (!in.read(row[1], row[2], row[3], row[4])) return false;
  }
  return true;
}

// Both sets of lines share one table: the alternative lines follow the main ones. The first count
// therefore goes into the check of the second; with 6 and 3, rows 1 to 9 are filled out of 10.
bool read_shape(SectionInput& in, std::int32_t& terms, std::int32_t& alt, std::int32_t& spare,
                platform::OneBased2<double, kMaxEcsTerms, kEcsTermValues>& table, const char* what) {
  int n = 0, nalt = 0, nspare = 0;
  if (!in.read(n, nalt, nspare) || !in.check_count(n, 0, kMaxEcsTerms, what) ||
      !in.check_count(nalt, n, kMaxEcsTerms, what)) {
    return false;
  }
  terms = n;
  alt = nalt;
  spare = nspare;
  return read_table(in, n + nalt, table);
}

// Line 5: equation-of-state code and file name of the reference fluid. The
// name must be a bare file name (it is looked up in the fluid file's own
// folder); any other name is dropped with the set-up's warning.
void split_reference(const std::string& line, int icomp, std::string& hreffile, std::string& hrefcode) {
  const std::string text(platform::trim_left(line));
  hrefcode = three(text);
  std::string name = text.size() > kNameStart ? text.substr(kNameStart) : std::string();
  // Everything from the first '!' on is a remark. "FEQ NITROGEN.FLD ! note" leaves NITROGEN.FLD;
  // without a '!' the whole rest of the line is kept.
  name = std::string(platform::trim(name.substr(0, name.find('!'))));
  // The reference of component 3 belongs to slot 23; a slot above kMaxComponents has no such
  // partner and uses the mixture reference slot.
  const int target = icomp <= static_cast<int>(kMaxComponents) ? icomp + 20 : static_cast<int>(kMixtureReferenceSlot);
  hreffile = name.empty() || AcceptReferenceName(name, target) ? name : std::string();
}

void store_reference_codes(int icomp, ModelKind kind, const std::string& code) {
  if (icomp <= static_cast<int>(kMaxComponents)) MODELCODES.code[static_cast<std::size_t>(icomp + 20)][kind] = code;
  // Written on each call, so the mixture reference keeps the codes of the component read last.
  MODELCODES.code[kMixtureReferenceSlot][kind] = code;
}

}  // namespace

void RDTRN(platform::LineReader& unit, int icomp, std::string& hreffile, std::string& hrefcode, int& ierr,
           std::string& herr) {
  hreffile.clear();
  hrefcode.clear();
  SectionInput in(unit, icomp, ierr, herr);
  if (!unit.is_open() || !in.check_slot(1, static_cast<int>(kComponentSlots), "a corresponding-states model")) {
    return;
  }
  const auto i = static_cast<std::size_t>(icomp);
  auto& e = *ECSTRN;
  // Defaults go in before the first read, because older files lack these lines and a slot may
  // still hold values from an earlier fluid.
  e.etaDilFactor[i] = 1.0;
  TRNCODES.htkecs[i].clear();
  e.fintTerms[i] = 0;
  if (!in.read_limits(e.trnTmin[i], e.trnTmax[i], e.trnPmax[i], e.trnDmax[i])) return;
  std::string line;
  if (!in.read_text(line)) return;
  split_reference(line, icomp, hreffile, hrefcode);
  const std::string vis = in.read_code(true);
  const std::string tcx = in.read_code(true);
  if (in.failed()) return;
  store_reference_codes(icomp, kModelEta, vis);
  store_reference_codes(icomp, kModelTcx, tcx);
  const double version = FLDCONST.version[i];
  if (version >= 10.0) {
    const std::string factor_code = in.read_code(true);
    if (in.failed()) return;
    // A factor follows only when the code names neither the standard model nor none; otherwise it
    // stays 1.
    if (!same_code(factor_code, kStandardModel) && !same_code(factor_code, kNoModel) &&
        !in.read(e.etaDilFactor[i])) {
      return;
    }
  }
  // Lennard-Jones values are used as given, except in modes 0 and 2, which derive them from the reference's.
  if (!in.read(e.ljMode[i])) return;
  // The two values are still read in these modes to keep the position in the file, but not
  // checked, because TRNECS overwrites them.
  const bool derived = e.ljMode[i] == 0 || e.ljMode[i] == 2;
  if (!in.read(e.ljSigma[i]) || (!derived && !in.check(NotAbove("Lennard-Jones diameter", e.ljSigma[i]))) ||
      !in.read(e.ljEpsk[i]) || (!derived && !in.check(NotAbove("Lennard-Jones energy", e.ljEpsk[i])))) {
    return;
  }
  if (version >= 6.0009) {
    int n = 0;
    if (!in.read(n) || !in.check_count(n, 0, kMaxEcsTerms, "internal-factor term")) return;
    e.fintTerms[i] = n;
    if (!read_table(in, n, e.fintTerm[i])) return;
  }
  if (!read_shape(in, e.psiTerms[i], e.psiAltTerms[i], e.psiSpare[i], e.psiTerm[i], "viscosity shape-factor term") ||
      !read_shape(in, e.chiTerms[i], e.chiAltTerms[i], e.chiSpare[i], e.chiTerm[i],
                  "conductivity shape-factor term")) {
    return;
  }
  TRNCODES.htkecs[i] = in.read_code(true);
}

}  // namespace valmeko
