/*
 * Records which models the next SETUP is to use, as a mixture-level code and one code per
 * component. A call checks the component count, clears the caches, normalises the codes and then
 * writes those of one property kind. LIBFLAGS.standardmodels, which SETUP sets, makes the first
 * later call restore the standard codes; further calls before the next SETUP add to that
 * selection.
 */
#include "library/setup/set_models.h"

#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

void restore_standard_models() {
  SETMIXMOD(kStandardModel);
  MIXMODEL.heta = kStandardModel;
  MIXMODEL.htcx = kStandardModel;
  MIXMODEL.hstn = kStandardModel;
  MIXMODEL.hdiel = kStandardModel;
  // Runs over all component slots, not just the first nc, because SETUP loads reference fluids
  // into slots above the components.
  for (std::size_t k = 1; k <= kComponentSlots; ++k) {
    for (std::size_t kind = 1; kind <= kModelKinds; ++kind) MODELCODES.code[k][kind] = kStandardModel;
    TRNCODES.hcieta[k] = kNoModel;
    TRNCODES.hcitcx[k] = kNoModel;
    TRNCODES.hvs0[k] = kNoModel;
    TRNCODES.htk[k] = kNoModel;
  }
  LIBFLAGS.standardmodels = false;
}

// Mixture-level code (for a single component its own code) and the non-blank
// component codes of one kind.
void set_kind(std::size_t nc, ModelKind kind, std::string& mixcode, const std::string& hmix,
              const ModelCodeList& codes) {
  // With nc 1 and component code "ECS" the mixture code becomes "ECS", whatever hmix holds.
  mixcode = nc == 1 ? codes[1] : hmix;
  for (std::size_t k = 1; k <= nc; ++k) {
    if (!platform::is_blank(codes[k])) MODELCODES.code[k][kind] = codes[k];
  }
}

}  // namespace

void SETMOD(int nc, const std::string& htype, const std::string& hmix, const ModelCodeList& hcomp,
            int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (nc < 1 || nc > static_cast<int>(kMaxComponents)) {
    ERRSET(kComponentCountOutOfBounds, 0, "SETUP", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  RESETL(kResetCaches);
  LIBFLAGS.ncsetmod = nc;
  for (auto& code : SETUPREQ.hreqeos) code.clear();

  const auto n = static_cast<std::size_t>(nc);
  const std::string type = three_upper(htype);
  const std::string mix = three_upper(hmix);
  ModelCodeList codes;
  for (std::size_t k = 1; k <= n; ++k) codes[k] = platform::is_blank(hcomp[k]) ? std::string() : three_upper(hcomp[k]);

  if (type == "QKB") {
    restore_standard_models();
  } else if (LIBFLAGS.standardmodels) {
    LIBFLAGS.settingschanged = 1;
    restore_standard_models();
  }

  if (type == "EOS") {
    SETMIXMOD(n == 1 ? codes[1] : mix);
    for (std::size_t k = 1; k <= n; ++k) {
      if (!platform::is_blank(codes[k])) MODELCODES.code[k][kModelEos] = codes[k];
    }
  } else if (type == "ETA" || type == "VIS") {
    set_kind(n, kModelEta, MIXMODEL.heta, mix, codes);
  } else if (type == "TCX") {
    set_kind(n, kModelTcx, MIXMODEL.htcx, mix, codes);
  } else if (type == "STN") {
    set_kind(n, kModelStn, MIXMODEL.hstn, mix, codes);
  } else if (type != "QKB") {
    ERRSET(kUnknownModelType, 0, "SETMOD", htype, 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  // Even a successful call leaves ierr nonzero, so callers must test it with IsError, as SETUP
  // does before clearing it.
  ERRSET(kModelsWaitForSetup, 0, "SETMOD", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
