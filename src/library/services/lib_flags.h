#pragma once
// Library switches and model numbers, written by SETUP, SETMOD, FLAGS and the
// switch routines, read by nearly every library routine. The block lives with
// the library services because the error service prints by its print switch.
#include <cstdint>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

// States of the GERG-2008 switch (`gergstate`).
inline constexpr int kGergOff = 0;
inline constexpr int kGergRequestedOn = 1;   // takes effect at the next SETUP
inline constexpr int kGergOn = 2;            // set by SETUP
inline constexpr int kGergRequestedOff = -1; // takes effect at the next SETUP

// Marker of the string-driven interface's last-call caches that no call key matches.
inline constexpr int kNoLastCall = -98765;

struct LibFlags {
  // "WRITE ERRORS": 0 silent; otherwise errors are printed on the console,
  // warnings too when it is negative; 3 or -3 also pause for one input line.
  int printswitch = 0;

  // Composition and models.
  std::int32_t icomppure = 0;  // forced pure component ("PURE FLUID"), 0 none
  std::int32_t imixmodel = 0;  // mixture model number (10 HMX, 20 FE, 40 AGA, 50/53 PR, 60 ECS, 70 QKB)
  platform::OneBased<std::int32_t, kComponentSlots> imodel{};  // model number per slot
  platform::OneBased<std::int32_t, kComponentSlots> ppfflag{}; // 1: read from a ".PPF" file (slot 0 stays 0)
  bool nomodel = false;         // no-model switch: residual derivatives give -9.99e99

  // SETMOD / SETUP bookkeeping.
  std::int32_t ncsetmod = 0;     // component count of the last SETMOD call
  bool standardmodels = true;    // next reload returns every code to QKB
  bool forcereload = false;      // models chosen through SETMOD are in force for this load
  std::int32_t settingschanged = 1;  // reload flag: the string interface sets fluids up again
  std::int32_t setupresult = 0;  // 0 before/while SETUP runs, -1 after success, else the error
  std::int32_t setrefresult = 0; // the same for SETREF

  // GERG-2008 and AGA8.
  std::int32_t gergstate = kGergOff;
  bool gergactive = false;       // GERG-2008 forms in force
  std::int32_t aga8 = 0;         // AGA8 flag: 1 while AGA8 is set up and in use
  std::int32_t aga8request = 0;  // AGA8 state: 0 off, 1 on requested, -1 off requested, 2 on and set up
  bool aga8saved = false;        // the library's own pure-fluid data are in the AGA8 save area
  bool aga8componly = false;     // the next SETAGA refreshes the composition-dependent parameters only

  // Gas constant ("GAS CONSTANT").
  bool rstandard = true;   // standard-R switch: 8.3144598 for every fluid
  bool runiform = true;    // uniform-R (all-standard) flag
  bool rownfile = false;   // a fluid file kept its own gas constant

  // Reference state.
  bool skipsetref = false;      // "SKIP SETREF"
  std::int32_t refoption = 0;   // "SETREF" / "MIXTURE REFERENCE" option of the string interface
  std::int32_t refoptionlast = 0;  // option of the last SETREF call
  bool refstored = false;       // a SETREF request is stored (its skip test may apply)

  // Fluid-file reading.
  bool skipecs = false;         // "SKIP ECS": no reference fluids are loaded
  std::int32_t px0 = 0;         // "PX0": switch to the Helmholtz ideal-gas form after SETUP
  std::int32_t dirsearch = 0;   // "DIR SEARCH": 0 all folders, 1 search path only, 2 the name only
  std::int32_t debuglevel = 0;  // "DEBUG": 2 logs file-search candidates to "filename.dat"
  std::int32_t callcounter = 0; // calls of the string-driven interface logged at debug level 1
  std::int32_t cp0state = 0;    // per SETFLD call: 0 none, 1 "CPP" read as default, 2 selected "CP" read
  std::int32_t ph0state = 0;    // per SETFLD call: 0 none, 1 "PH0"/"PX0" read unselected, 2 selected read
  bool etaread = false;         // viscosity model read for the slot being loaded
  bool tcxread = false;         // thermal-conductivity model read for the slot being loaded
  bool etause = false;          // a set-up equation uses the viscosity command "ETA"

  // Caches and the string-driven interface.
  bool lcache1 = true;          // Helmholtz-term and departure caches on
  bool lcache2 = true;          // saturation cache on
  bool lerrswt = false;
  bool nanswitch = false;       // "NAN"
  std::int32_t trnflag = 0;     // "TRNFLAG"
  std::int32_t phasepass = 0;   // PHASEPASS: 0 bulk, 1 liquid, 2 vapour
  bool twophasepass = false;    // TWOPHASEPASS
  std::int32_t lastcallkey = kNoLastCall;  // saved unit system of the last-call cache
  std::int32_t cachevalid = 0;  // valid word of the last-call caches
  std::int32_t massbasis = 0;   // mass switch of the last set-up; -1 right after SETUP
  std::int32_t prmemory = 0;    // Peng-Robinson setting before the last reload
  std::int32_t lastmode = -1;   // mode of the last SETFLDSTR call, -1 none yet

  // Mixture-file words (mixture set-up).
  std::int32_t bncread = 0;
  std::int32_t mxmread = 0;
  double bncversion = 0.0;
  std::int32_t iwater = 0;      // position of water in the composition, 0 none
  std::int32_t ico2 = 0;
  std::int32_t ialcohol = 0;
  std::int32_t iairgas = 0;
  std::int32_t itr1 = 0;
  std::int32_t mixswitch = 0;   // a failed bubble point may be accepted by the pressure flash
};

extern thread_local constinit LibFlags LIBFLAGS;

}  // namespace valmeko
