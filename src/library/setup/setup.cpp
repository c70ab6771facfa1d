// SETUP: load the fluids, the reference fluids and the mixture model.
#include "library/setup/setup.h"

#include <algorithm>

#include "library/interface/flags.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/mixture/hmx_file.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/text_utils.h"
#include "library/setup/file_search.h"
#include "library/setup/fluid_file.h"
#include "library/setup/model_numbers.h"
#include "library/setup/reference_state.h"
#include "library/setup/reset.h"
#include "library/setup/section_readers.h"
#include "library/setup/set_models.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "library/setup/setup_text.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using RefComposition = platform::OneBased<double, kMaxComponents>;

std::string& code(std::size_t k, ModelKind kind) { return MODELCODES.code[k][kind]; }

// A stored load-key code matches when it is QKB or equals the current code.
bool key_matches(const std::string& stored, const std::string& current) {
  return same_code(stored, kStandardModel) || same_code(stored, current);
}

bool same_load(int nc, const FileNameList& hfiles, const std::string& hfmix) {
  if (nc == 0 || nc != FLDCONST.nc || nc > static_cast<int>(kMaxComponents)) return false;
  if (!key_matches(MIXMODEL.keyeos, MIXMODEL.heos) || !key_matches(MIXMODEL.keyeta, MIXMODEL.heta) ||
      !key_matches(MIXMODEL.keytcx, MIXMODEL.htcx) || !key_matches(MIXMODEL.keystn, MIXMODEL.hstn))
    return false;
  static constexpr ModelKind kKeyKinds[] = {kModelEos, kModelEta, kModelTcx, kModelStn};
  for (std::size_t k = 1; k <= static_cast<std::size_t>(nc); ++k) {
    if (!platform::same_text(hfiles[k], SETUPREQ.hfiles[k])) return false;
    for (std::size_t i = 0; i < 4; ++i) {
      if (!key_matches(MIXMODEL.keycomp[k][i + 1], code(k, kKeyKinds[i]))) return false;
    }
  }
  return platform::same_text(hfmix, SETUPREQ.hmixfile);
}

void store_load_key(const std::string& hfmix) {
  MIXMODEL.keyeos = MIXMODEL.heos;
  MIXMODEL.keyeta = MIXMODEL.heta;
  MIXMODEL.keytcx = MIXMODEL.htcx;
  MIXMODEL.keystn = MIXMODEL.hstn;
  for (std::size_t k = 1; k <= kMaxComponents; ++k) {
    MIXMODEL.keycomp[k][1] = code(k, kModelEos);
    MIXMODEL.keycomp[k][2] = code(k, kModelEta);
    MIXMODEL.keycomp[k][3] = code(k, kModelTcx);
    MIXMODEL.keycomp[k][4] = code(k, kModelStn);
  }
  SETUPREQ.hmixfile = hfmix;
}

// Only the reference state may have to be set again (the fluids are loaded).
void repeat_reference(std::string refcode, const RefComposition& xref, int& ierr, std::string& herr) {
  const std::string stored = MIXMODEL.hrefstored;
  if (platform::is_blank(refcode) && !platform::is_blank(stored)) return;
  if (same_code(refcode, "DEF") && same_code(stored, "DEF")) return;
  if (platform::is_blank(refcode)) refcode = "DEF";
  int option = LIBFLAGS.refoptionlast;
  if (same_code(refcode, stored)) {
    if (LIBFLAGS.refoptionlast != kReferenceMixture) return;
    option = kReferencePure;
  }
  SETREF(refcode, option, xref, 0.0, 0.0, 0.0, 0.0, ierr, herr);
}

// Empties the per-component tables: the state of "nothing loaded".
void empty_tables() {
  for (std::size_t k = 1; k <= kComponentSlots; ++k) {
    FLDCONST.tcrit[k] = 300.0;
    FLDCONST.reos[k] = kStandardGasConstant;
    FLDCONST.rfldeos[k] = kStandardGasConstant;
    FLDCONST.reossav[k] = kStandardGasConstant;
    FLDCONST.ttpn[k] = FLDCONST.ptpn[k] = FLDCONST.dtpn[k] = FLDCONST.dtpv[k] = 0.0;
    FLDCONST.wmas[k] = 0.0;
    FLDCONST.hashnum[k] = 0;
    FLDCONST.altidnum[k] = 0;
    for (std::string* text : {&FLDTEXT.hname[k], &FLDTEXT.hcas[k], &FLDTEXT.hhash[k], &FLDTEXT.haltid[k],
                              &FLDTEXT.hfile[k]})
      text->clear();
    for (std::size_t r = 1; r <= kRefKinds; ++r) {
      FLDTEXT.hdoi[k][r].clear();
      FLDTEXT.hweb[k][r].clear();
    }
    for (std::size_t t = 1; t <= kTextKinds; ++t) FLDTEXT.hmodel[k][t] = kNoModel;
    TRUECRIT.ttrue[k] = TRUECRIT.dtrue[k] = 0.0;
    for (std::string* text : {&TRNCODES.hcieta[k], &TRNCODES.hcitcx[k], &TRNCODES.hvs0[k], &TRNCODES.htc0[k],
                              &TRNCODES.hetaend[k], &TRNCODES.htk[k], &TRNCODES.htkecs[k]})
      text->clear();
    LIBFLAGS.ppfflag[k] = 0;
    LIBFLAGS.imodel[k] = 0;
  }
  for (auto& req : SETUPREQ.hreqeos) req.clear();
  LIBFLAGS.refstored = false;
  LIBFLAGS.rstandard = true;
  LIBFLAGS.runiform = true;
  LIBFLAGS.etause = false;
  EmptyEquationStores();
  EmptySaturationStores();
  EmptyMixtureStores();
  EmptyTransportStores();
  LASTFLUIDS.text.clear();
  MIXFILECMP = MixFileCmp{};  // a plain load forgets the predefined mixture
}

// A load that ends in an error leaves nothing loaded, and nothing half read.
void abandon_load() {
  empty_tables();
  FLDCONST.nc = 0;
}

// Mixture-level models: QKB becomes the mixture default (a single component its own code).
void set_mixture_defaults(int nc) {
  if (same_code(MIXMODEL.heos, kStandardModel)) {
    SETMIXMOD("HMX");
    if (nc == 1) SETMIXMOD(code(1, kModelEos));
  } else if (nc > 1 && three_upper(MIXMODEL.heos) != "HMX") {
    SETMIXMOD("HMX");
  }
  struct Default {
    std::string& mix;
    ModelKind kind;
    const char* value;
    bool mixture_only;  // a mixture always uses the default
  };
  const Default defaults[] = {{MIXMODEL.heta, kModelEta, "ECS", true},
                              {MIXMODEL.htcx, kModelTcx, "ECS", true},
                              {MIXMODEL.hstn, kModelStn, "PAR", false},
                              {MIXMODEL.hdiel, kModelDe, "DEM", false}};
  for (const Default& d : defaults) {
    if (same_code(d.mix, kStandardModel)) {
      d.mix = nc == 1 ? code(1, d.kind) : d.value;
    } else if (d.mixture_only && nc > 1 && !same_code(d.mix, d.value)) {
      d.mix = d.value;
    }
  }
}

// Selects the models for the load (steps of the reload up to the GERG-2008 codes).
bool select_models(int nc, int& ierr, std::string& herr) {
  RESETL(kResetCaches);
  if (LIBFLAGS.standardmodels) {
    LIBFLAGS.forcereload = false;
    ModelCodeList eos;
    for (std::size_t k = 1; k <= kMaxComponents; ++k) eos[k] = code(k, kModelEos);
    SETMOD(nc, "QKB", MIXMODEL.heos, eos, ierr, herr);
    if (IsError(ierr)) return false;
    ierr = 0;
    herr.clear();
  } else {
    LIBFLAGS.forcereload = true;
  }
  LIBFLAGS.standardmodels = true;
  if (nc < 1 || nc > static_cast<int>(kMaxComponents)) {
    ERRSET(kComponentCountOutOfBounds, 0, "SETUP", "", 0.0, 0.0, 0.0, ierr, herr);
    return false;
  }
  if (!LIBFLAGS.gergactive && nc != LIBFLAGS.ncsetmod) {
    ERRSET(kComponentCountMismatch, 0, "SETUP", "", 0.0, 0.0, 0.0, ierr, herr);
    return false;
  }
  LIBFLAGS.gergactive = false;
  if (LIBFLAGS.gergstate == kGergRequestedOn || LIBFLAGS.gergstate == kGergOn) {
    ModelCodeList gerg;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(nc); ++k) gerg[k] = "FEK";
    int ierr2 = 0;
    std::string herr2;
    SETMOD(nc, "EOS", "HMX", gerg, ierr2, herr2);
    LIBFLAGS.gergstate = kGergOn;
    LIBFLAGS.gergactive = true;
  } else {
    LIBFLAGS.gergstate = kGergOff;
  }
  return true;
}

// Pending results of the load: warnings of the component files (first) and of
// the reference fluids and the mixture file (second).
struct Pending {
  int ierr = 0;
  std::string herr;
  void keep(int ierr2, std::string herr2) { ERRKEEP(ierr, ierr2, herr, herr2); }
};

// SETFLD for slot k; false (with the error in ierr/herr) when it failed.
bool load_slot(int k, FluidFileList& list, Pending& pending, int& ierr, std::string& herr) {
  int ierr2 = 0;
  std::string herr2;
  SETFLD(k, list, 0, ierr2, herr2);
  if (k <= static_cast<int>(kMaxComponents) && contains(platform::to_upper(list[static_cast<std::size_t>(k)]), ".PPF"))
    LIBFLAGS.ppfflag[static_cast<std::size_t>(k)] = 1;
  if (IsError(ierr2)) {
    ierr = ierr2;
    herr = herr2;
    return false;
  }
  pending.keep(ierr2, herr2);
  return true;
}

bool load_reference_fluids(int nc, FluidFileList& list, Pending& second, int& ierr, std::string& herr) {
  if (LIBFLAGS.skipecs) return true;
  for (int k = 1; k <= nc; ++k) {
    const std::string& name = list[static_cast<std::size_t>(k + 20)];
    if (!platform::is_blank(name) && platform::trim_right(name) != kNoModel &&
        !load_slot(k + 20, list, second, ierr, herr))
      return false;
  }
  std::string& transport = list[kMixtureReferenceSlot];
  if (platform::trim_right(transport) == kNoModel) return true;
  if (nc > 1) transport = "NITROGEN.FLD";
  ADDPTH(FLDTEXT.hfile[1], transport);
  return load_slot(static_cast<int>(kMixtureReferenceSlot), list, second, ierr, herr);
}

// Working state of one load: the error pair and flag value that the side calls
// along the way hand on to each other, and the warnings kept for the end.
struct Load {
  int kflag = 0;
  int ierr2 = 0;
  std::string herr2;
  Pending first, second;
};

// nc -1 asks for the library's version, nc -2 for the number of components
// loaded; true when nc was such a question (answered in ierr/herr).
bool answer_query(int nc, int& ierr, std::string& herr) {
  if (nc == kSetupVersionQuery) {
    ierr = kLibraryVersionNumber;
    herr = kLibraryVersion;
    return true;
  }
  if (nc == kSetupCountQuery) {
    ierr = FLDCONST.nc;
    return true;
  }
  return false;
}

// The fluids asked for are those loaded: true when nothing needs reading again
// (the reference state set again where asked).
bool reuse_load(int nc, const FileNameList& hfiles, const std::string& hfmix, const std::string& refcode,
                const RefComposition& xref, int& ierr, std::string& herr) {
  if (LIBFLAGS.forcereload || !same_load(nc, hfiles, hfmix)) return false;
  if (LIBFLAGS.gergstate == kGergRequestedOn || LIBFLAGS.gergstate == kGergRequestedOff) {
    LIBFLAGS.standardmodels = true;
    return false;
  }
  if (LIBFLAGS.px0 == 0) repeat_reference(refcode, xref, ierr, herr);
  return true;
}

// Models chosen and the tables emptied for nc components; false (nothing
// loaded) when the models cannot be set.
bool prepare_load(int nc, Load& load, int& ierr, std::string& herr) {
  if (!select_models(nc, ierr, herr)) {
    FLDCONST.nc = 0;
    return false;
  }
  FLDCONST.nc = nc;
  empty_tables();
  LIBFLAGS.massbasis = kMassSwitchNotSet;
  FLAGS("Calorie", 0, load.kflag, load.ierr2, load.herr2);
  if (!unit_tables_built()) UNITINIT();
  set_mixture_defaults(nc);
  return true;
}

// Reads the component files, then their reference fluids; false (nothing
// loaded) when one of them fails.
bool read_fluids(int nc, const FileNameList& hfiles, Load& load, int& ierr, std::string& herr) {
  FluidFileList list;
  for (auto& name : list) name = kNoModel;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(nc); ++k) {
    list[k] = hfiles[k];
    SETUPREQ.hfiles[k] = hfiles[k];
  }
  for (int k = 1; k <= nc; ++k) {
    if (!load_slot(k, list, load.first, ierr, herr)) {
      abandon_load();
      return false;
    }
  }
  if (!load_reference_fluids(nc, list, load.second, ierr, herr)) {
    abandon_load();
    return false;
  }
  return true;
}

// Reads the mixing parameters of the HMX model; false (nothing loaded) on an
// error other than parameters missing for a pair.
bool read_mixture_file(const std::string& hfmix, Load& load, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  std::string mixfile = hfmix;
  ADDPTH(FLDTEXT.hfile[1], mixfile);
  if (LIBFLAGS.imixmodel != kModelHmx) return true;
  LIBFLAGS.iwater = LIBFLAGS.ico2 = LIBFLAGS.ialcohol = LIBFLAGS.iairgas = LIBFLAGS.itr1 = 0;
  SETHMX(mixfile, load.ierr2, load.herr2);
  if (IsError(load.ierr2) && load.ierr2 != kMixingParametersMissing) {
    ierr = load.ierr2;
    herr = load.herr2;
    abandon_load();
    return false;
  }
  load.second.keep(load.ierr2, load.herr2);
  return true;
}

// Sets the reference state, keeps the load key when all went well and gathers
// the warnings: the first error of the reference state, else those of the
// reference fluids and the mixture file, then those of the component files.
void set_reference_and_results(std::string refcode, const RefComposition& xref, const std::string& hfmix, int nc,
                               Load& load, int& ierr, std::string& herr) {
  if (refcode.compare(0, 2, "OT") == 0) {
    refcode = "DEF";
    if (ierr == 0) ERRSET(kOtherReferenceNeedsSetref, 0, "SETUP", "", 0.0, 0.0, 0.0, ierr, herr);
  }
  SETREF(refcode, kReferencePure, xref, 0.0, 0.0, 0.0, 0.0, load.ierr2, load.herr2);
  ERRKEEP(ierr, load.ierr2, herr, load.herr2);
  if (!IsError(ierr)) {
    store_load_key(hfmix);
  } else {
    MIXMODEL.keyeos.clear();
  }
  for (int k = 1; k <= nc; ++k) PRVTC(k);
  if (!IsError(ierr) && load.second.ierr != 0) {
    ierr = load.second.ierr;
    herr = load.second.herr;
  }
  ERRKEEP(ierr, load.first.ierr, herr, load.first.herr);
  ERRSET(kNoError, 0, "", "", 0.0, 0.0, kRecallMarker, ierr, herr);
}

// The settings a fresh load must apply again: the reference of the ideal-gas
// part and AGA8.
void apply_settings(Load& load, int& ierr, std::string& herr) {
  if (LIBFLAGS.px0 > 0) FLAGS("CP0PH0", 2, load.kflag, load.ierr2, load.herr2);
  if (LIBFLAGS.aga8request > 0) {
    // The fluids were read afresh: AGA8 is set up again over them, and they are
    // what its save area must keep.
    LIBFLAGS.aga8 = 0;
    LIBFLAGS.aga8saved = false;
    LIBFLAGS.aga8request = 1;
    SETAGA(load.ierr2, load.herr2);
    ERRKEEP(ierr, load.ierr2, herr, load.herr2);
  }
}

}  // namespace

void SETUP(int nc, const FileNameList& hfiles, const std::string& hfmix, const std::string& hrfc,
           int& ierr, std::string& herr) {
  if (answer_query(nc, ierr, herr)) return;
  ierr = 0;
  ERRCMN.ierrpend = 0;
  herr.clear();
  const std::string refcode = three_upper(hrfc);
  LIBFLAGS.setupresult = 0;
  RefComposition xref{};
  xref[1] = 1.0;
  if (reuse_load(nc, hfiles, hfmix, refcode, xref, ierr, herr)) return;

  Load load;
  if (!prepare_load(nc, load, ierr, herr)) return;
  if (!read_fluids(nc, hfiles, load, ierr, herr)) return;
  if (!read_mixture_file(hfmix, load, ierr, herr)) return;
  set_reference_and_results(refcode, xref, hfmix, nc, load, ierr, herr);
  apply_settings(load, ierr, herr);
  LIBFLAGS.settingschanged = 0;
  LIBFLAGS.setupresult = ierr > 0 ? ierr : -1;
}

void SETUP0(int nc, const std::string& hfiles, const std::string& hfmix, const std::string& hrfc,
            int& ierr, std::string& herr) {
  FileNameList names;
  if (nc == kSetupVersionQuery) {
    SETUP(nc, names, hfmix, hrfc, ierr, herr);
    return;
  }
  int n = nc;
  if (nc == kSetupReloadLoaded) {
    n = FLDCONST.nc;
    FLDCONST.nc = 0;  // forces the reload
  }
  int found = 0;
  int ierr2 = 0;
  std::string herr2;
  SPLITSTR(static_cast<int>(kMaxComponents), hfiles, ";*#|", found, names, ierr2, herr2);
  for (auto& name : names) name.resize(platform::len_trim(name));
  if (n == 0) n = found;
  if (n != found) {
    const auto place = static_cast<std::size_t>(std::min(std::max(n + 1, 1), static_cast<int>(kMaxComponents)));
    ERRSET(kFluidNameCount, n < found ? -1 : found, "SETUP0", names[place], 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  SETUP(n, names, hfmix, hrfc, ierr, herr);
}

}  // namespace valmeko
