#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local FldConst FLDCONST;
thread_local FldText FLDTEXT;
thread_local ModelCodes MODELCODES;
thread_local TrnCodes TRNCODES;
thread_local MixModel MIXMODEL;
thread_local SetupReq SETUPREQ;
thread_local SetupStr SETUPSTR;
thread_local RefState REFSTATE;
thread_local RedPars REDPARS;
thread_local GasConst GASCONST;
thread_local TrueCrit TRUECRIT;
thread_local FldMisc FLDMISC;
thread_local LastFluids LASTFLUIDS;
thread_local MixFileCmp MIXFILECMP;

}  // namespace valmeko
