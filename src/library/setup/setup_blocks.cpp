/*
 * Defines the storage of the set-up blocks, one copy per thread: what one thread loads or switches
 * stays invisible to others, and a new thread starts from the defaults, with no components.
 */
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit FldConst FLDCONST;
thread_local FldText FLDTEXT;
thread_local ModelCodes MODELCODES;
thread_local TrnCodes TRNCODES;
thread_local MixModel MIXMODEL;
thread_local SetupReq SETUPREQ;
thread_local SetupStr SETUPSTR;
thread_local constinit RefState REFSTATE;
thread_local constinit RedPars REDPARS;
thread_local constinit GasConst GASCONST;
thread_local constinit TrueCrit TRUECRIT;
thread_local constinit FldMisc FLDMISC;
thread_local constinit ConstantsEpoch CONSTEPOCH;
thread_local LastFluids LASTFLUIDS;
thread_local constinit MixFileCmp MIXFILECMP;

}  // namespace valmeko
