// SETPRM: switches every component and the mixture to the Peng-Robinson model
// and back. The codes in force before the switch are kept in the requested
// codes of SETUPREQ (entry 0 holds the mixture's), which SETUP and SETMOD
// blank when they load new models.
#include <string>

#include "library/eos/peng_robinson.h"
#include "library/services/lib_flags.h"
#include "library/setup/model_numbers.h"
#include "library/setup/reference_state.h"
#include "library/setup/reset.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kQuery = -1;
constexpr int kThreeParameter = 3;
// Entry of SETUPREQ.hreqeos that keeps the mixture's code (components use 1..20).
constexpr std::size_t kMixtureEntry = 0;

bool is_peng_robinson(std::int32_t model) { return model == kModelPr || model == kModelPr3; }

// The default reference state for the models now in force; its result is not wanted.
void apply_default_reference() {
  MIXMODEL.hrefstored.clear();
  platform::OneBased<double, kMaxComponents> x{};
  for (int i = 1; i <= FLDCONST.nc && i <= static_cast<int>(kMaxComponents); ++i) x[static_cast<std::size_t>(i)] = 1.0;
  int ierr = 0;
  std::string herr;
  SETREF("DEF", kReferencePure, x, 0.0, 0.0, 300.0, 0.0, ierr, herr);
}

void switch_on(const std::string& code) {
  RESETL(kResetCaches);
  if (!is_peng_robinson(LIBFLAGS.imixmodel)) SETUPREQ.hreqeos[kMixtureEntry] = MIXMODEL.heos;
  for (std::size_t i = 1; i <= kMaxComponents; ++i) {
    std::string& eos = MODELCODES.code[i][kModelEos];
    if (!is_peng_robinson(LIBFLAGS.imodel[i])) SETUPREQ.hreqeos[i] = eos;
    eos = code;
    SETCMPMOD(static_cast<int>(i), eos);
  }
  SETMIXMOD(code);
  apply_default_reference();
}

void restore() {
  if (SETUPREQ.hreqeos[kMixtureEntry].empty()) return;
  RESETL(kResetCaches);
  for (std::size_t i = 1; i <= kMaxComponents; ++i) {
    if (SETUPREQ.hreqeos[i].empty()) continue;
    MODELCODES.code[i][kModelEos] = SETUPREQ.hreqeos[i];
    SETCMPMOD(static_cast<int>(i), SETUPREQ.hreqeos[i]);
  }
  SETMIXMOD(SETUPREQ.hreqeos[kMixtureEntry]);
  for (std::string& code : SETUPREQ.hreqeos) code.clear();
  apply_default_reference();
}

}  // namespace

void SETPRM(int& mode) {
  if (mode == kQuery) {
    mode = LIBFLAGS.imixmodel == kModelPr ? 2 : LIBFLAGS.imixmodel == kModelPr3 ? kThreeParameter : 0;
  } else if (mode >= 1 && mode <= kThreeParameter) {
    switch_on(mode == kThreeParameter ? "PR3" : "PR ");
  } else {
    restore();
  }
}

}  // namespace valmeko
