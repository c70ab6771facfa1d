// Reading fluid files through SETUP: the header, the keyed lines, the model
// sections and the messages of a file that cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "library/auxiliary/auxiliary_store.h"
#include "library/error_sentinel.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/fluid_file.h"
#include "library/setup/fluid_sections.h"
#include "library/setup/set_models.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "platform/temp_folder.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

std::string fixture() {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/setup/R32MINI.FLD", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture with one piece of text replaced (the piece must be there).
std::string edited(const std::string& from, const std::string& to) {
  std::string text = fixture();
  const std::size_t pos = text.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  if (pos != std::string::npos) text.replace(pos, from.size(), to);
  return text;
}

class FluidFile : public setup_test::FreshLibraryInTempFolder {
 protected:
  // SETUP of one fluid file written as fluids\<name>.
  int load(const std::string& content, std::string& herr, const std::string& name = "R32MINI.FLD") {
    make_file("fluids/" + name, content);
    FileNameList files;
    files[1] = "fluids\\" + name;
    int ierr = kErrorNotSet;
    SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
    return ierr;
  }
};

TEST_F(FluidFile, FixtureLoadsAndFldinfoGivesItsHeaderConstants) {
  FileNameList files;
  files[1] = std::string(TEST_DATA_DIR) + "/setup/R32MINI.FLD";
  int ierr = kErrorNotSet;
  std::string herr;
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(FLDCONST.nc, 1);
  EXPECT_EQ(LIBFLAGS.setupresult, -1);
  double wm, ttp, tnbp, tc, pc, dc, zc, acf, dip, rgas;
  FLDINFO(1, wm, ttp, tnbp, tc, pc, dc, zc, acf, dip, rgas);
  EXPECT_EQ(wm, 52.024);
  EXPECT_EQ(ttp, 136.34);
  EXPECT_EQ(tnbp, 221.499);
  EXPECT_EQ(tc, 351.255);
  EXPECT_EQ(pc, 5782.0);
  EXPECT_EQ(dc, 8.1500846);
  EXPECT_NEAR(zc, 5782.0 / (351.255 * 8.3144598 * 8.1500846), 1e-15);
  EXPECT_EQ(acf, 0.2769);
  EXPECT_EQ(dip, 1.978);
  EXPECT_EQ(rgas, 8.3144598);
  // Texts and keyed lines.
  EXPECT_EQ(FLDTEXT.hname[1], "R32");
  EXPECT_EQ(FLDTEXT.hcas[1], "75-10-5");
  EXPECT_EQ(FLDTEXT.hfull[1], "difluoromethane");
  EXPECT_EQ(FLDTEXT.hsyn[1], "R32 {CH2F2}");
  EXPECT_EQ(FLDTEXT.hformula[1], "CH2F2");
  EXPECT_EQ(FLDTEXT.hrefcode[1], "IIR");
  EXPECT_EQ(FLDTEXT.hun[1], "3252");
  EXPECT_EQ(FLDTEXT.hfamily[1], "halocb");
  EXPECT_EQ(FLDTEXT.hsafety[1], "A2L");
  EXPECT_EQ(FLDTEXT.hinchi[1], "Not available");
  EXPECT_EQ(FLDTEXT.hhash[1], "7b05bb60");
  EXPECT_EQ(FLDCONST.gwp[1], 677.0);
  EXPECT_EQ(FLDCONST.odp[1], 0.0);
  EXPECT_EQ(FLDCONST.hfrm[1], -452300.0);  // kJ/mol to J/mol
  EXPECT_EQ(FLDCONST.version[1], 10.0);
  // Model sections: the Helmholtz model selected as the file's standard model.
  EXPECT_EQ(MODELCODES.code[1][kModelEos], "FEQ");
  EXPECT_EQ(MODELCODES.code[1][kModelCp0], "CPP");
  EXPECT_EQ(LIBFLAGS.imodel[1], 20);
  EXPECT_EQ(MIXMODEL.heos, "FEQ");
  EXPECT_EQ(FLDCONST.tmeos[1], 136.34);
  EXPECT_EQ(FLDCONST.deos[1], 27.4734);
  EXPECT_EQ(TRUECRIT.ttrue[1], 351.255);
  EXPECT_EQ(TRUECRIT.dtrue[1], 8.1500846);
  EXPECT_EQ(FLDTEXT.hdoi[1][kRefEos], "10.1000/fixture.eos");
  EXPECT_EQ(FLDTEXT.hmodel[1][kTextEos].substr(0, 8), "FEQ  Hel");
  EXPECT_EQ(FLDTEXT.hmodel[1][kTextCp0].substr(0, 3), "CPP");
}

TEST_F(FluidFile, HeaderErrorsGiveTheirMessages) {
  struct Case {
    const char* what;
    std::string content;
    int ierr;
    const char* message;
  };
  const std::string header_only = fixture().substr(0, fixture().find("HFC-32"));
  const Case cases[] = {
      {"text line missing", header_only, kFileOpenFailed,
       "[SETUP error 101] Error in opening file for component 1: filename = R32MINI.FLD in the path fluids\\"},
      {"molar mass unreadable", edited("52.024               !molar", "fifty-two            !molar"), kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: R32"},
      {"version missing", fixture().substr(0, fixture().find("10.0 ")), kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: R32"},
      {"keyed lines run to the end", fixture().substr(0, fixture().find("\n\n#EOS") + 1), kFileOpenFailed,
       "[SETUP error 101] Error in opening file for component 1: filename = R32MINI.FLD in the path fluids\\"},
      {"hash of nine characters", edited("7b05bb60 ", "7b05bb601"), kBadHashLength,
       "[SETFLD error 911] Hash number must be exactly eight characters long."},
      {"no ideal-gas section", fixture().substr(0, fixture().find("#AUX")), kIdealGasModelNotFound,
       "[SETUP error 107] Ideal-gas heat capacity equation not found for component 1."},
      {"equation of state section cut short", fixture().substr(0, fixture().find("27.4734")), kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: R32"},
      {"no equation of state", edited("#EOS", "#XYZ"), kModelNotFound,
       "[SETUP error 105] Selected equation of state (QKB) not found for component 1: fluids\\R32MINI.FLD"},
  };
  for (const Case& c : cases) {
    setup_test::fresh_library();
    std::string herr;
    EXPECT_EQ(load(c.content, herr), c.ierr) << c.what;
    // A fault inside the file is followed by where it is, in brackets.
    const std::string message = trimmed(herr);
    EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << c.what;
    EXPECT_EQ(FLDCONST.nc, 0) << c.what;
  }
}

TEST_F(FluidFile, MissingFileNamesFolderAndSearch) {
  FileNameList files;
  files[1] = "fluids\\NOSUCH.FLD";
  int ierr = 0;
  std::string herr;
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_EQ(ierr, kFileOpenFailed);
  EXPECT_EQ(trimmed(herr),
            "[SETUP error 101] Error in opening file for component 1: filename = NOSUCH.FLD in the path fluids\\");
  EXPECT_EQ(FLDCONST.nc, 0);
}

TEST_F(FluidFile, UnknownModelIsAWarningAndLoadingGoesOn) {
  std::string herr;
  const std::string text = edited("#AUX", "#EOS               !a model no reader takes\n"
                                          "XYZ  unknown model\n!end of info\n\n#AUX");
  EXPECT_EQ(load(text, herr), kUnknownModelInFile);
  EXPECT_EQ(trimmed(herr), "[SETUP warning -107] Unknown model XYZ encountered in file for component 1.");
  EXPECT_EQ(FLDCONST.nc, 1);
}

TEST_F(FluidFile, SelectedModelsMissingFromTheFile) {
  std::string herr;
  make_file("fluids/R32MINI.FLD", fixture());
  FileNameList files;
  files[1] = "fluids\\R32MINI.FLD";
  ModelCodeList codes;
  codes[1] = "BWR";
  int ierr = 0;
  SETMOD(1, "EOS", "", codes, ierr, herr);
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_EQ(ierr, kModelNotFound);
  EXPECT_EQ(trimmed(herr),
            "[SETUP error 105] Selected equation of state (BWR) not found for component 1: fluids\\R32MINI.FLD");
  codes[1] = "VS1";
  SETMOD(1, "ETA", "", codes, ierr, herr);
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_EQ(ierr, kModelNotFound);
  EXPECT_EQ(trimmed(herr), "[SETUP error 105] Selected equation (VS1) not found for component #1");
  // The selection was spent by that load: the next one uses the standard models.
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
}

TEST_F(FluidFile, KeyedLineForms) {
  std::string herr;
  const std::string text = edited("677.                 :GWP:           !global-warming potential\n",
                                  "???? Not available   :GWP:           !global-warming potential\n"
                                  "1.5 !dcpfus\n"
                                  "UN 1078 !UN\n");
  ASSERT_EQ(load(text, herr), 0) << herr;
  EXPECT_EQ(FLDCONST.gwp[1], -1.0);
  EXPECT_EQ(FLDCONST.fusion[1][1], 1.5);
  EXPECT_EQ(FLDTEXT.hun[1], "UN 1078");  // the older form, later in the file
  // A heat of formation of -1 means none and is not scaled (another file name: a new load).
  EXPECT_EQ(load(edited("-452.3               :Heat:", "-1                   :Heat:"), herr, "R32B.FLD"), 0);
  EXPECT_EQ(FLDCONST.hfrm[1], -1.0);
}

TEST_F(FluidFile, ReferenceSlotNotFoundIsAPendingWarning) {
  FluidFileList list;
  for (auto& name : list) name = "NUL";
  list[21] = "NOSUCH";
  int ierr = 0;
  std::string herr;
  SETFLD(21, list, 0, ierr, herr);
  EXPECT_EQ(ierr, kReferenceFileMissing);
  EXPECT_EQ(trimmed(herr),
            "[SETUP warning -101] Error in opening fluid file for component 21, which may be required for the "
            "calculation of transport properties: filename = NOSUCH.FLD");
  EXPECT_EQ(ERRCMN.ierrpend, kReferenceFileMissing);
}

TEST_F(FluidFile, ReferenceFluidNamesFromAFileStayInTheirFolder) {
  EXPECT_TRUE(AcceptReferenceName("NITROGEN.FLD", 41));
  EXPECT_EQ(ERRCMN.ierrpend, 0);
  EXPECT_FALSE(AcceptReferenceName("..\\..\\secret.fld", 21));
  EXPECT_EQ(ERRCMN.ierrpend, kReferenceFileMissing);
  EXPECT_EQ(ERRCMN.jerrpend, 21);
  EXPECT_FALSE(AcceptReferenceName("c:/windows/R134A.FLD", 41));
}

// Alternative and ancillary sections added in front of the fixture's "@END".
std::string with_sections(const std::string& sections) { return edited("@END", sections + "@END"); }

const char* const kBwrSection =
    "@EOS               !alternative equation of state\n"
    "BWR  MBWR equation of state (alternative)\n"
    ":DOI: 10.1000/alternative.bwr\n"
    "?LITERATURE REFERENCE \\\n"
    "!end of info\n"
    "136.34\n500.0\n60000.0\n27.47\nCPP\n"
    "52.024\n136.34\n0.0480\n27.4734\n221.499\n0.2769\n351.255  5782.0  8.1500846\n351.255  8.1500846\n"
    "8.1500846\n0.08314471\n32  1\n"  // gas density, R [L bar/(mol K)], counts
    "0.1  0.0  0.0\n0.0  0.0  0.0\n0.0  0.0  0.0\n0.0  0.0  0.0\n0.0  0.0  0.0\n"  // b1..b15
    "0.0  0.0  0.0\n0.0  0.0  0.0\n0.0  0.0  0.0\n0.0  0.0  0.0\n0.0  0.0  0.0\n"  // b16..b30
    "0.0  0.0\n\n";                                                                 // b31, b32

TEST_F(FluidFile, StandardAndAlternativeEquationsOfState) {
  const std::string text = with_sections(kBwrSection);
  std::string herr;
  ASSERT_EQ(load(text, herr), 0) << herr;
  EXPECT_EQ(MODELCODES.code[1][kModelEos], "FEQ");
  EXPECT_EQ(FLDTEXT.hmodel[1][kTextEos].substr(0, 3), "FEQ");
  EXPECT_EQ(FLDTEXT.hdoi[1][kRefEos], "10.1000/fixture.eos");  // an "@" section stores no reference

  // Asked for by its code, the BWR section is read and stored as Helmholtz terms.
  ModelCodeList codes;
  codes[1] = "BWR";
  int ierr = 0;
  SETMOD(1, "EOS", "", codes, ierr, herr);
  // The placeholder BWR coefficients describe no liquid at 273.15 K, so the
  // file's IIR reference state cannot be computed (error 119); the equation
  // itself is read all the same.
  ASSERT_EQ(load(text, herr, "R32BWR.FLD"), kReferenceStateNotConverged) << herr;
  EXPECT_EQ(MODELCODES.code[1][kModelEos], "FEQ");
  EXPECT_EQ(LIBFLAGS.imodel[1], 20);
  EXPECT_EQ(FLDTEXT.hmodel[1][kTextEos].substr(0, 3), "BWR");
}

TEST_F(FluidFile, AncillaryAndSurfaceTensionSections) {
  const std::string text = with_sections(
      "#PS         !vapour pressure\nPS5  vapour-pressure equation\n?\n!\n136.34\n351.255\n0.0\n0.0\n"
      "351.255  5782.0\n2  0  0\n0.019194334673139708  0.531\n-6.794802163795212  0.979\n\n"
      "#DL         !saturated-liquid density\nDLX  density equation\n?\n!\n136.34\n351.255\n0.0\n0.0\n"
      "351.255  8.1500846\n1  0  0\n3.0283368557227064  0.358\n\n"
      "#STN        !surface tension\nST1  surface-tension model\n:DOI: 10.1000/stn\n?\n!\n136.34\n351.255\n0.0\n"
      "0.0\n1\n351.255  1\n0.07147  1.246\n\n"
      "#AUX        !a Cp0 model in a colon line\nCP1  not selected\n:TRUECRITICALPOINT: 1.0 2.0\n?\n!\n"
      "0.0\n10000.0\n0.0\n0.0\n1.0  8.314471\n1  0  0  0\n4.0  0.0\n\n");
  std::string herr;
  ASSERT_EQ(load(text, herr), 0) << herr;
  EXPECT_EQ(MODELCODES.code[1][kModelPs], "PS5");
  EXPECT_EQ(MODELCODES.form[1][kModelPs], 5);
  EXPECT_EQ(MODELCODES.code[1][kModelDl], "DLX");
  EXPECT_EQ(MODELCODES.form[1][kModelDl], 0);
  EXPECT_EQ(MODELCODES.code[1][kModelStn], "ST1");
  EXPECT_EQ(MIXMODEL.hstn, "ST1");
  EXPECT_EQ(FLDTEXT.hdoi[1][kRefStn], "10.1000/stn");
  EXPECT_EQ(FLDTEXT.hmodel[1][kTextStn].substr(0, 3), "ST1");
  EXPECT_EQ(TRUECRIT.ttrue[1], 351.255);  // a "CP" model line stores no true critical point
  // The bodies were read into the coefficient store.
  EXPECT_EQ(ANCCOEF->ps.vred[1], 5782.0);
  EXPECT_EQ(ANCCOEF->ps.nterms[1][1], 2);
  EXPECT_EQ(ANCCOEF->ps.coef[1][2], -6.794802163795212);
  EXPECT_EQ(ANCCOEF->ps.expo[1][2], 0.979);
  EXPECT_EQ(ANCCOEF->dl.coef[1][1], 3.0283368557227064);
  EXPECT_EQ(ANCCOEF->nsigma[1], 1);
  EXPECT_EQ(ANCCOEF->sigma0[1][1], 0.07147);
  EXPECT_EQ(ANCCOEF->sigexp[1][1], 1.246);
}

// Bodies of a viscosity section (one dilute-gas term, one polynomial term) and
// of a conductivity section (one dilute-gas term, no background).
const char* const kVs1Body =
    "136.34\n435.0\n70000.0\n27.4734\n1\nCI0\n0.4098\n289.65\n1.0  1.0\n0.021357  0.5\n0\n"
    "0  1  0  0  0  0\n351.255  8.1500846  1.0\n0.5  0.0  1.0  0.0  0\nNUL\n\n";
const char* const kTc1Body = "136.34\n435.0\n70000.0\n27.4734\n1  0\n351.255  0.001\n10.0  1.0\n0  0\nNUL\n\n";

TEST_F(FluidFile, TransportSections) {
  const std::string text = with_sections(
      std::string("#TRN        !transport model\nECS  extended corresponding states\n?\n!\n"
                  "136.34\n435.0\n70000.0\n27.4734\nFEQ R134A.FLD\nVS1\nTC1\nNUL\n1\n0.4098\n289.65\n"
                  "1\n0.00132  0.0  0.0  0.0\n"                      // internal factor
                  "1  0  0\n0.7954  0.0  0.0  0.0\n"                 // viscosity shape factor
                  "1  0  0\n1.2942  0.0  0.0  0.0\nTK3\n\n") +     // conductivity shape factor
      "#ETA        !viscosity\nVS1  pure-fluid viscosity model\n:DOI: 10.1000/eta\n?\n!\n" + kVs1Body +
      "@TCX        !alternative conductivity\nTC1  conductivity model\n?\n!\n" + kTc1Body);
  // The reference fluid the ECS section names, with the viscosity and conductivity models it asks for.
  make_file("fluids/R134A.FLD",
            with_sections(std::string("#ETA        !viscosity\nVS1  viscosity model\n?\n!\n") + kVs1Body +
                          "#TCX        !conductivity\nTC1  conductivity model\n?\n!\n" + kTc1Body));
  std::string herr;
  ASSERT_EQ(load(text, herr), 0) << herr;
  // The standard transport section gives both codes; the "#ETA" model is then not the one asked for.
  EXPECT_EQ(MODELCODES.code[1][kModelEta], "ECS");
  EXPECT_EQ(MODELCODES.code[1][kModelTcx], "ECS");
  EXPECT_EQ(MIXMODEL.heta, "ECS");
  EXPECT_EQ(FLDTEXT.hmodel[1][kTextEta].substr(0, 3), "ECS");
  EXPECT_EQ(FLDTEXT.hdoi[1][kRefEta], "10.1000/eta");

  // Asked for by its code, the "VS1" section is read.
  ModelCodeList codes;
  codes[1] = "VS1";
  int ierr = 0;
  SETMOD(1, "ETA", "", codes, ierr, herr);
  ASSERT_EQ(load(text, herr, "R32VS1.FLD"), 0) << herr;
  EXPECT_EQ(MODELCODES.code[1][kModelEta], "VS1");
  EXPECT_EQ(MIXMODEL.heta, "VS1");
  EXPECT_EQ(FLDTEXT.hmodel[1][kTextEta].substr(0, 3), "VS1");
}

TEST_F(FluidFile, ModelLineFollowedDirectlyByDataLosesTheFirstDataLine) {
  std::string text = fixture();
  const std::size_t from = text.find(":TRUECRITICALPOINT:");
  const std::size_t to = text.find("136.34             !lower");
  text.erase(from, to - from);
  std::string herr;
  // The lower temperature limit is consumed as the line after the model line,
  // so the ideal-gas pointer is read where the density limit should stand.
  EXPECT_EQ(load(text, herr), kFileError);
  EXPECT_TRUE(trimmed(herr).starts_with("[SETUP error 102] Error in file or premature end of file for component 1: R32 (")) << trimmed(herr);
}

}  // namespace
}  // namespace valmeko
