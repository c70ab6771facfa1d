#include "library/setup/setup_blocks.h"

namespace valmeko {

FldConst FLDCONST;
FldText FLDTEXT;
ModelCodes MODELCODES;
TrnCodes TRNCODES;
MixModel MIXMODEL;
SetupReq SETUPREQ;
SetupStr SETUPSTR;
RefState REFSTATE;
RedPars REDPARS;
GasConst GASCONST;
TrueCrit TRUECRIT;
FldMisc FLDMISC;
LastFluids LASTFLUIDS;
MixFileCmp MIXFILECMP;

}  // namespace valmeko
