// RDAUX: the transport, surface-tension, dielectric and auxiliary sections of a
// fluid file.
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_file.h"
#include "library/setup/fluid_sections.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

bool single_component() { return FLDCONST.nc == 1; }

// Replaces the slot's earlier text of this kind, so when several sections of a kind are read the
// last one is described.
void set_text(int k, TextKind kind, const std::string& model, const std::string& desc) {
  FLDTEXT.hmodel[slot_index(k)][kind] = std::string(platform::trim_right(three(model) + desc));
}

// In a "#" section a QKB code (mixture-level for a single component, and the
// component's own) takes the section's model code.
void adopt_standard(char hsection, int k, std::string& mixcode, ModelKind kind, const std::string& model) {
  if (hsection != '#') return;
  // The mixture-level code changes only for a single component, since with several components one
  // file must not decide it for the others. Once a code is replaced it no longer equals QKB, so a
  // second "#" section of the same kind cannot take it over.
  if (single_component() && same_code(mixcode, kStandardModel)) mixcode = model;
  std::string& code = MODELCODES.code[slot_index(k)][kind];
  if (same_code(code, kStandardModel)) code = model;
}

// Reports only "#" sections of component slots; an unknown model in another section or in a
// reference fluid's file is passed over without an error.
void unknown_model(char hsection, int k, const std::string& model, int& ierr, std::string& herr) {
  if (hsection != '#' || k < 1 || k > static_cast<int>(kMaxComponents)) return;
  int ierr2 = 0;
  std::string herr2;
  ERRSET(kUnknownModelInFile, k, three(model), "", 0.0, 0.0, 0.0, ierr2, herr2);
  ERRKEEP(ierr, ierr2, herr, herr2);
}

// The new error comes in by value, so the caller's ierr2 and herr2 stay as they were whatever
// ERRKEEP does with its arguments.
void keep(int& ierr, std::string& herr, int ierr2, std::string herr2) { ERRKEEP(ierr, ierr2, herr, herr2); }

void auxiliary(platform::LineReader& unit, int k, const std::string& model, const std::string& desc,
               int& ierr, std::string& herr) {
  int ierr2 = 0;
  std::string herr2;
  // The section is read when either the viscosity or the conductivity side names its code, so
  // those codes must be in TRNCODES before this section is reached.
  if (begins(model, "CI") && (same_code(model, TRNCODES.hcieta[slot_index(k)]) ||
                              same_code(model, TRNCODES.hcitcx[slot_index(k)]))) {
    RDCI(unit, k, model, ierr2, herr2);
    keep(ierr, herr, ierr2, herr2);
    return;
  }
  const bool tk6 = same_code(model, "TK6") && same_code(model, TRNCODES.htkecs[slot_index(k)]);
  // The "TK" test keeps a blank model from matching a blank code.
  const bool own = same_code(model, TRNCODES.htk[slot_index(k)]) && begins(model, "TK");
  // TK3 needs no matching code, but is accepted only while CriticalEnhancementStart gives exactly
  // 0 for the slot. Any other auxiliary model is left unread without an error.
  const bool tk3 = same_code(model, "TK3") && CriticalEnhancementStart(k) == 0.0;
  if (tk6 || own || tk3) {
    RDTK(unit, k, model, ierr2, herr2);
    keep(ierr, herr, ierr2, herr2);
    set_text(k, kTextTkk, model, desc);
  }
}

void transport(platform::LineReader& unit, int k, char hsection, const std::string& model,
               const std::string& desc, std::string& hrefcode, std::string& hreffile,
               std::string& haltvis, std::string& halttcx, int& ierr, std::string& herr) {
  if (hsection == '#') {
    adopt_standard(hsection, k, MIXMODEL.heta, kModelEta, model);
    adopt_standard(hsection, k, MIXMODEL.htcx, kModelTcx, model);
    // Both flags are set before the model is examined. They keep check_transport in SETFLD from
    // reporting error 105 and from replacing the codes with the alternates.
    LIBFLAGS.etaread = true;
    LIBFLAGS.tcxread = true;
  } else {
    // Outside a "#" section the slot's codes and flags stay unchanged; the model is only handed
    // back as the alternate for both properties.
    haltvis = model;
    halttcx = model;
  }
  if (same_code(model, "ECS")) {
    // With viscosity and conductivity both switched off at mixture level, the section is not read
    // and no reference file is named.
    if (same_code(MIXMODEL.heta, kNoModel) && same_code(MIXMODEL.htcx, kNoModel)) return;
    int ierr2 = 0;
    std::string herr2;
    RDTRN(unit, k, hreffile, hrefcode, ierr2, herr2);
    if (ierr2 != 0) {
      // The reader's error is replaced by the general file error with the fluid's name. The
      // reference file name is then cleared so that the caller does not receive one from a failed
      // read.
      ERRSET(kFileError, k, FLDTEXT.hname[slot_index(k)], "", 0.0, 0.0, 0.0, ierr2, herr2);
      keep(ierr, herr, ierr2, herr2);
      hreffile.clear();
      return;
    }
    // ECS fills in only texts still marked as having no model, so the description of a viscosity
    // or conductivity model read earlier survives.
    if (same_code(FLDTEXT.hmodel[slot_index(k)][kTextEta], kNoModel)) set_text(k, kTextEta, model, desc);
    if (same_code(FLDTEXT.hmodel[slot_index(k)][kTextTcx], kNoModel)) set_text(k, kTextTcx, model, desc);
    return;
  }
  unknown_model(hsection, k, model, ierr, herr);
}

void viscosity(platform::LineReader& unit, int k, char hsection, const std::string& model,
               const std::string& desc, int& ierr, std::string& herr) {
  // Must come before the comparison below: a QKB code becomes, say, VS1 here, and only then does
  // the VS1 section match and get read.
  adopt_standard(hsection, k, MIXMODEL.heta, kModelEta, model);
  // A section that was not asked for is skipped silently. If no section matches, `etaread` stays
  // false and check_transport reports the missing model after the whole file is scanned.
  if (!same_code(model, MODELCODES.code[slot_index(k)][kModelEta]) || !begins(model, "VS")) return;
  int ierr2 = 0;
  std::string herr2;
  RDETA(unit, k, model, ierr2, herr2);
  keep(ierr, herr, ierr2, herr2);
  // Set even when RDETA failed, so a faulty section gives its own error and not a second one for a
  // missing model.
  LIBFLAGS.etaread = true;
  set_text(k, kTextEta, model, desc);
}

void conductivity(platform::LineReader& unit, int k, char hsection, const std::string& model,
                  const std::string& desc, int& ierr, std::string& herr) {
  adopt_standard(hsection, k, MIXMODEL.htcx, kModelTcx, model);
  // Follows the same rule as viscosity: the section must carry the slot's own code and begin with
  // "TC".
  if (!same_code(model, MODELCODES.code[slot_index(k)][kModelTcx]) || !begins(model, "TC")) return;
  int ierr2 = 0;
  std::string herr2;
  RDTCX(unit, k, model, ierr2, herr2);
  keep(ierr, herr, ierr2, herr2);
  LIBFLAGS.tcxread = true;
  set_text(k, kTextTcx, model, desc);
}

void surface_tension(platform::LineReader& unit, int k, char hsection, const std::string& model,
                     const std::string& desc, int& ierr, std::string& herr) {
  adopt_standard(hsection, k, MIXMODEL.hstn, kModelStn, model);
  if (!same_code(model, "ST1")) {
    unknown_model(hsection, k, model, ierr, herr);
    return;
  }
  // A known model is still left unread when the slot's code names something else; that is no
  // error.
  if (!same_code(MODELCODES.code[slot_index(k)][kModelStn], "ST1")) return;
  int ierr2 = 0;
  std::string herr2;
  RDANC(unit, k, 7, ierr2, herr2);
  keep(ierr, herr, ierr2, herr2);
  set_text(k, kTextStn, model, desc);
}

void dielectric(platform::LineReader& unit, int k, char hsection, const std::string& model,
                const std::string& desc, int& ierr, std::string& herr) {
  adopt_standard(hsection, k, MIXMODEL.hdiel, kModelDe, model);
  if (!begins(model, "DE")) {
    unknown_model(hsection, k, model, ierr, herr);
    return;
  }
  // Only the first two letters are compared, unlike for viscosity: with code DE3 a DE5 section is
  // read too, and the text then shows DE5.
  if (!begins(MODELCODES.code[slot_index(k)][kModelDe], "DE")) return;
  int ierr2 = 0;
  std::string herr2;
  RDANC(unit, k, 8, ierr2, herr2);
  keep(ierr, herr, ierr2, herr2);
  set_text(k, kTextDe, model, desc);
}

}  // namespace

void RDAUX(platform::LineReader& unit, int k, char hsection, const std::string& hkind,
           const std::string& hmodel, const std::string& hdesc, std::string& hrefcode,
           std::string& hreffile, std::string& haltvis, std::string& halttcx, int& ierr,
           std::string& herr) {
  ierr = 0;
  herr.clear();
  hrefcode.clear();
  hreffile.clear();
  haltvis.clear();
  halttcx.clear();
  // Comes after the outputs are cleared, so an invalid slot returns with no error and no leftover
  // names from an earlier call.
  if (k < 1 || k > static_cast<int>(kComponentSlots)) return;
  const std::string kind = three(hkind);
  const std::string model = three(hmodel);
  // Reference-fluid slots lie above kMaxComponents. Their surface-tension and dielectric sections
  // are ignored, while their auxiliary and transport sections are read.
  const bool component = k <= static_cast<int>(kMaxComponents);
  if (kind == "AUX") {
    auxiliary(unit, k, model, hdesc, ierr, herr);
  } else if (kind == "TRN") {
    transport(unit, k, hsection, model, hdesc, hrefcode, hreffile, haltvis, halttcx, ierr, herr);
  } else if (kind == "ETA" || kind == "VIS") {
    viscosity(unit, k, hsection, model, hdesc, ierr, herr);
  } else if (kind == "TCX") {
    conductivity(unit, k, hsection, model, hdesc, ierr, herr);
  } else if (kind == "STN" && component) {
    surface_tension(unit, k, hsection, model, hdesc, ierr, herr);
  } else if (kind == "DE " && component) {
    dielectric(unit, k, hsection, model, hdesc, ierr, herr);
  }
}

}  // namespace valmeko
