#pragma once
// Global data blocks filled by the fluid and mixture set-up (SETUP, SETFLD,
// SETMOD, SETREF and the switch routines). Per-component tables are indexed by
// slot: 1..20 the components in the order given to SETUP, 20 + k the extended
// corresponding-states reference fluid of component k, 41 the reference fluid
// of a mixture's transport model. Texts are kept without trailing blanks; a
// "blank" text is an empty string.
#include <cstdint>
#include <string>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr double kStandardGasConstant = 8.3144598;  // J/(mol K)
inline constexpr double kGergGasConstant = 8.314472;       // J/(mol K), GERG-2008
inline constexpr double kAga8GasConstant = 8.31451;        // J/(mol K), the AGA8 standard's value
inline constexpr std::size_t kFusionValues = 5;            // dcpfus, hfus, vfus, pfusref, tfusref
inline constexpr std::size_t kFluidListLength = 10000;     // fluid strings and name lists

// Index of slot k (1..41) in the per-component tables.
inline std::size_t slot_index(int k) { return static_cast<std::size_t>(k); }

template <class T>
using SlotArray = platform::OneBased<T, kComponentSlots>;
template <class T>
using ComponentArray = platform::OneBased<T, kMaxComponents>;

// Per-component fluid constants.
struct FldConst {
  std::int32_t nc = 0;      // loaded components; 0 means nothing is loaded
  SlotArray<double> wmas{};    // molar mass [g/mol]
  SlotArray<double> ttpn{};    // triple-point temperature [K]
  SlotArray<double> ptpn{};    // triple-point pressure [kPa]
  SlotArray<double> dtpn{};    // triple-point liquid density [mol/dm3]
  SlotArray<double> dtpv{};    // triple-point vapour density [mol/dm3]
  SlotArray<double> tnbp{};    // normal boiling point [K]
  SlotArray<double> tcrit{};   // critical temperature [K]
  SlotArray<double> pcrit{};   // critical pressure [kPa]
  SlotArray<double> dcrit{};   // critical density [mol/dm3]
  SlotArray<double> accen{};   // acentric factor
  SlotArray<double> dipole{};  // dipole moment [debye]
  SlotArray<double> tmeos{};   // lower temperature limit of the equation of state [K]
  SlotArray<double> txeos{};   // upper temperature limit [K]
  SlotArray<double> peos{};    // upper pressure limit [kPa]
  SlotArray<double> deos{};    // upper density limit [mol/dm3]
  SlotArray<double> reos{};    // gas constant in use [J/(mol K)]
  SlotArray<double> rfldeos{}; // gas constant as read with the equation of state
  SlotArray<double> reossav{}; // gas constant chosen at load
  SlotArray<double> version{}; // fluid-file version number
  SlotArray<double> hfrm{};    // heat of formation [J/mol], -1 when not given
  SlotArray<double> gwp{};     // global-warming potential, -1 when not given
  SlotArray<double> odp{};     // ozone-depletion potential, -1 when not given
  SlotArray<double> heatvalue{};  // gross heating value at 298.15 K [J/mol], -1 when not given
  SlotArray<std::int32_t> ifluidid{};  // fluid code (1 water, 2 ammonia, ...)
  SlotArray<std::int32_t> hashnum{};   // integer key of the hash number
  SlotArray<std::int32_t> altidnum{};  // integer key of the alternative identifier
  // Fusion values of slots 1..20: change of heat capacity, enthalpy, volume,
  // reference pressure, reference temperature; -1 when not given.
  platform::OneBased2<double, kMaxComponents, kFusionValues> fusion{};
};
extern thread_local constinit FldConst FLDCONST;

// Kinds of model texts and literature references of FLDTEXT.
enum RefKind : std::size_t { kRefEos = 1, kRefEta, kRefTcx, kRefEcs, kRefStn, kRefDe, kRefMlt, kRefSbl };
inline constexpr std::size_t kRefKinds = 8;

// Kinds of per-component model texts (model code and description of the model line).
enum TextKind : std::size_t {
  kTextEos = 1, kTextCp0, kTextEta, kTextVsk, kTextTcx, kTextTkk, kTextStn, kTextDe,
  kTextMlt, kTextSbl, kTextPs, kTextPl, kTextDl, kTextDv
};
inline constexpr std::size_t kTextKinds = 14;

// Per-component texts from the fluid-file headers.
struct FldText {
  SlotArray<std::string> hname;      // short name (60 characters used)
  SlotArray<std::string> hcas;       // CAS number (12)
  SlotArray<std::string> hfull;      // full name
  SlotArray<std::string> hsyn;       // synonym
  SlotArray<std::string> hformula;   // chemical formula
  SlotArray<std::string> hdesc;      // further description (header line 5)
  SlotArray<std::string> hrefcode;   // reference-state code of the header (3)
  SlotArray<std::string> hfamily;
  SlotArray<std::string> hun;        // UN number
  SlotArray<std::string> hinchi;
  SlotArray<std::string> hinchikey;
  SlotArray<std::string> hsafety;
  SlotArray<std::string> haltid;     // alternative identifier (15)
  SlotArray<std::string> hhash;      // hash number (10)
  SlotArray<std::string> hfile;      // full name of the opened fluid file
  SlotArray<std::string> hinpnme;    // the caller's name for the slot
  SlotArray<std::string> hdir;       // folder of the slot's fluid file
  std::string hpath;                 // search path ("PATH"), blank by default
  platform::OneBased2<std::string, kComponentSlots, kRefKinds> hdoi;
  platform::OneBased2<std::string, kComponentSlots, kRefKinds> hweb;
  platform::OneBased2<std::string, kComponentSlots, kTextKinds> hmodel;  // "NUL" when none
};
extern thread_local FldText FLDTEXT;

// Kinds of model codes.
enum ModelKind : std::size_t {
  kModelEos = 1, kModelCp0, kModelEta, kModelTcx, kModelStn, kModelDe,
  kModelMlt, kModelSbl, kModelPs, kModelPl, kModelDl, kModelDv
};
inline constexpr std::size_t kModelKinds = 12;

inline const std::string kStandardModel = "QKB";  // the fluid file's standard model
inline const std::string kNoModel = "NUL";

using SlotCodes = platform::OneBased2<std::string, kComponentSlots, kModelKinds>;

// Every code QKB: the state before any model is chosen.
inline SlotCodes standard_codes() {
  SlotCodes codes;
  for (auto& row : codes) row.fill(kStandardModel);
  return codes;
}

// Per-slot three-character model codes; QKB asks for the file's standard model
// (for the ancillary kinds it means the component has no such equation).
struct ModelCodes {
  SlotCodes code = standard_codes();
  // Form digit of the ancillary kinds (third character of the code, 0 when it is
  // no digit 1..9), indexed by ModelKind (only the melting, sublimation and four
  // ancillary kinds are used).
  platform::OneBased2<std::int32_t, kComponentSlots, kModelKinds> form{};
};
extern thread_local ModelCodes MODELCODES;

// Per-slot transport sub-model codes.
struct TrnCodes {
  SlotArray<std::string> hcieta;    // collision integral of the viscosity model
  SlotArray<std::string> hcitcx;    // collision integral of the conductivity model
  SlotArray<std::string> hvs0;      // fluid-specific viscosity correlation of "VS0"
  SlotArray<std::string> htc0;      // fluid-specific conductivity correlation of "TC0"
  SlotArray<std::string> hetaend;   // closing code of the viscosity section
  SlotArray<std::string> htk;       // critical enhancement
  SlotArray<std::string> htkecs;    // critical enhancement of the ECS transport model
};
extern thread_local TrnCodes TRNCODES;

// Mixture-level model codes and the load key of the last successful SETUP.
struct MixModel {
  std::string heos = kStandardModel;  // mixture equation-of-state code
  std::string heosnonaga;             // last mixture code other than "AGA"
  std::string heta = kStandardModel;
  std::string htcx = kStandardModel;
  std::string hstn = kStandardModel;
  std::string hdiel = kStandardModel;
  // Load key: mixture-level eos, eta, tcx, stn codes and per component the same four.
  std::string keyeos, keyeta, keytcx, keystn;
  platform::OneBased2<std::string, kMaxComponents, 4> keycomp;
  std::string hrefstored = kStandardModel;  // code of the last successful SETREF
};
extern thread_local MixModel MIXMODEL;

// The request of the last successful SETUP.
struct SetupReq {
  ComponentArray<std::string> hfiles;  // file names as given
  std::string hmixfile;                // mixture-parameter file name
  ComponentArray<std::string> hreqeos; // requested equation-of-state codes
  std::string hlastmix;                // last predefined-mixture name
};
extern thread_local SetupReq SETUPREQ;

// Texts of the set-up.
struct SetupStr {
  std::string hprefix;                  // fluid-file folder prefix (SETPTH)
  std::string hdefref = "DEF";          // default reference-state code
  std::string hlookup;                  // canonical name of the file being looked up
  SlotArray<std::string> hlooked;       // looked-up file name per slot
};
extern thread_local SetupStr SETUPSTR;

// Reference state (SETREF) and the "OTH" values of the fluid-file headers.
struct RefState {
  SlotArray<double> tref{};   // reference temperature T0 [K]
  SlotArray<double> dref{};   // reference density D0 [mol/dm3]
  SlotArray<double> href{};   // enthalpy constant h0 [J/mol]
  SlotArray<double> sref{};   // entropy constant s0 [J/(mol K)]
  SlotArray<double> pref{};   // reference pressure [kPa]
  SlotArray<double> toth{}, poth{}, hoth{}, soth{};  // "OTH" state of the header
  // The last SETREF request (its code is MIXMODEL.hrefstored; no text here, so
  // that the ideal-gas routines reach this block without a per-thread guard).
  std::int32_t reqoption = 0;
  double reqh0 = 0.0, reqs0 = 0.0, reqt0 = 0.0, reqp0 = 0.0;
  ComponentArray<double> reqx{};
  // User reference values of the "OTH" code of the string interface.
  double usert0 = 300.0, userp0 = 300.0, userh0 = 300.0, users0 = 300.0;
};
extern thread_local constinit RefState REFSTATE;

// Reducing parameters per slot, written by the equation-of-state readers.
struct RedPars {
  SlotArray<double> tzred{};  // reducing temperature [K]
  SlotArray<double> rhoz{};   // reducing density [mol/dm3]
  SlotArray<double> vzred{};  // reducing volume [dm3/mol]
};
extern thread_local constinit RedPars REDPARS;

// Gas constant of the current composition.
struct GasConst {
  double rxgas = kStandardGasConstant;  // J/(mol K)
};
extern thread_local constinit GasConst GASCONST;

// True critical point per slot ("TRUECRITICALPOINT"), 0 when absent.
struct TrueCrit {
  SlotArray<double> ttrue{};  // [K]
  SlotArray<double> dtrue{};  // [mol/dm3]
};
extern thread_local constinit TrueCrit TRUECRIT;

// Odds and ends of the set-up.
struct FldMisc {
  std::int32_t kijzero = 0;                  // "KIJ ZERO": 0 file kij, 1 estimate all, other: all 0
  ComponentArray<std::int32_t> prword{};     // Peng-Robinson word per component
};
extern thread_local constinit FldMisc FLDMISC;

// Advanced by every reset of the equation caches (a new fluid set, models,
// mixing parameters, reference state or gas constant): a value that another
// subsystem keeps for the constants in force is valid while this is unchanged.
struct ConstantsEpoch {
  std::uint64_t count = 0;
};
extern thread_local constinit ConstantsEpoch CONSTEPOCH;

// The last fluid string of the string-driven interface; blank forces a reload.
struct LastFluids {
  std::string text;
};
extern thread_local LastFluids LASTFLUIDS;

// The predefined mixture file last loaded: its mole fractions, component
// count (0: none loaded) and stored critical point. SETUP clears it.
struct MixFileCmp {
  ComponentArray<double> x{};
  std::int32_t nc = 0;
  double tc = 0.0;  // K
  double pc = 0.0;  // kPa
  double dc = 0.0;  // mol/dm3
};
extern thread_local constinit MixFileCmp MIXFILECMP;

}  // namespace valmeko
