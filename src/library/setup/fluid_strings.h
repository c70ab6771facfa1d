#pragma once
// Fluid strings: a list of fluids with or without fractions, or the name of a
// predefined mixture, parsed (READFLUIDSTRING) and loaded (SETFLUIDS,
// SETFLDSTR). Grammar: "MASS" anywhere marks mass fractions (the string is
// cut before it); ".MIX" names a predefined mixture; names then "|" (or "~")
// then fractions separated by ";" or "*"; or name;fraction;name;fraction...
// (or name*fraction;...), fractions optional; or one name (a 4- or
// 5-character "R4..."/"R5..." name is a blend: ".MIX" is appended).
// Fractions summing to 100 within 0.01 are percentages.
#include <string>

#include "library/interface/unit_systems.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"

namespace valmeko {

inline const std::string kDefaultMixtureParameterFile = "HMX.BNC";

// Module storage of the string interface's fluid set-up.
struct FldStrMod {
  std::string names;            // parsed names (10000)
  std::string splitter;         // fluid string handed to the splitter (10000)
  FileNameList listnames;       // component files of a list
  FileNameList mixnames;        // component files of a predefined mixture
  std::string hfmix = kDefaultMixtureParameterFile;
  std::string mixname;          // predefined-mixture name
  std::string hrefcode = "   ";  // reference-state code of the string set-ups
  std::string herr;             // message of the last SETFLUIDS / SETMIXTURE
  std::string lastfluids;       // first 255 characters of the last fluid string
};
extern thread_local FldStrMod FLDSTRMOD;

// The name of a predefined mixture file: cut at a NUL, leading blanks
// removed, ".mix" appended when the name (upper-cased) holds no ".MIX".
std::string MixtureFileName(const std::string& name);

// READFLUIDSTRING's imix: what the string names (also UNITTAB.imixfile: what
// the fluids were last set up from).
inline constexpr int kFluidList = 0;
inline constexpr int kPredefinedMixture = 1;
// READFLUIDSTRING's status.
inline constexpr int kFluidStringParsed = 1;
inline constexpr int kFluidStringUnchanged = -1;  // the string equals LASTFLUIDS or is blank: nothing to load
// SETFLDSTR's ienv: whether the phase-envelope splines are set up.
inline constexpr int kNoEnvelope = 0;
inline constexpr int kBuildEnvelope = 1;

// Parses hfld into hnames. imass kMassFractions for mass fractions (else
// kMoleFractions), imix kPredefinedMixture for a predefined mixture name (else
// kFluidList), status kFluidStringParsed, or kFluidStringUnchanged when the
// string equals LASTFLUIDS (with the settings-changed flag down) or is blank;
// ncomp the number of components (the loaded count when not parsed); x
// receives the fractions given (left as it was when none). The name of the
// loaded predefined mixture with an all-zero x gives its stored composition,
// with a different composition error 813. Errors 805 (fractions not summing to
// one, LASTFLUIDS blanked, fractions returned as given) and 906 (a fraction
// that cannot be read; ncomp 0).
void READFLUIDSTRING(const std::string& hfld, std::string& hnames, int& imass, int& imix, int& status, int& ncomp,
                     CompVec& x, int& ierr, std::string& herr);

// Loads the fluids named in hfld (separated by ";", "*", "#" or "|") with
// "HMX.BNC". Error 109 for no name or more than 20. The message text stays
// in FLDSTRMOD.herr.
void SETFLUIDS(const std::string& hfld, int& ierr);

// Parses and, when the string or a setting changed, loads hfld. mode, a mass
// switch: kMassFractions when the caller's compositions are mass fractions.
// ienv kBuildEnvelope asks for the phase-envelope splines (any other value,
// kNoEnvelope, for none). z: the mole fractions; xcaller: the caller's
// composition (given and returned on the caller's basis).
void SETFLDSTR(const std::string& hfld, int mode, int ienv, CompVec& z, CompVec& xcaller, int& ierr,
               std::string& herr);

}  // namespace valmeko
