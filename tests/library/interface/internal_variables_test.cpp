/*
 * Reads and writes internal library variables by name through PASSCMN and compares them with the
 * global blocks that hold them. The fixture keeps one set of value slots: a test fills the slot
 * matching the variable's type before a set, and reads it after a get. These slots keep their
 * content between calls, so tests overwrite them wherever a stale value could pass for a fresh
 * one.
 */
#include "library/interface/internal_variables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

#include "interface_fixture.h"
#include "library/eos/cp0_params.h"
#include "library/eos/feq_terms.h"
#include "library/mixture/mixture_stores.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

class InternalVariables : public interface_test::R134aLoaded {
 protected:
  void get(const std::string& name, int icomp = 1, int jcomp = 0) {
    PASSCMN(name, 0, icomp, jcomp, hvalue, ivalue, dvalue, avalue, ierr, herr);
  }
  void set(const std::string& name, int icomp = 1, int jcomp = 0) {
    PASSCMN(name, 1, icomp, jcomp, hvalue, ivalue, dvalue, avalue, ierr, herr);
  }
  std::string hvalue;
  int ivalue = 0;
  double dvalue = 0.0;
  std::array<double, 56> avalue{};
  int ierr = 0;
  std::string herr;
};

TEST_F(InternalVariables, NamesInAnyCaseReachOneVariable) {
  for (const std::string& name : std::array<std::string, 6>{"TCRIT", "TcRiT", "tcrit", "tcfeq", "tcrit junk",
                                                              std::string("tcrit\0x", 7)}) {
    // Without this, a name that wrote nothing would pass on the value left by the name before it.
    dvalue = -1.0;
    get(name);
    EXPECT_EQ(ierr, 0) << name;
    EXPECT_EQ(dvalue, FLDCONST.tcrit[1]) << name;
  }
  get("credcp0");
  EXPECT_EQ(dvalue, CP0PARMS.credCp0[1]);
  get("credCp0");
  EXPECT_EQ(dvalue, CP0PARMS.credCp0[1]);
}

TEST_F(InternalVariables, UnknownNamesAndComponentsOutOfRange) {
  get(" tcrit");
  EXPECT_EQ(ierr, kInvalidInput);
  EXPECT_EQ(trimmed(herr), "[PASSCMN error 601] Invalid input:");  // the name is cut at its first blank
  get("NoSuch");
  EXPECT_EQ(trimmed(herr), "[PASSCMN error 601] Invalid input: nosuch");
  EXPECT_EQ(dvalue, 0.0);
  // The unknown name with component 21 gives 113 and not 601, so the component range is checked
  // before the name.
  for (const auto& [name, icomp, jcomp] : {std::tuple{"tcrit", 21, 0}, std::tuple{"nosuch", 21, 0},
                                          std::tuple{"fprkij", 1, 21}, std::tuple{"hdir", 42, 0},
                                          std::tuple{"tcrit", -1, 0}}) {
    get(name, icomp, jcomp);
    EXPECT_EQ(ierr, kComponentCountOutOfBounds) << name << " " << icomp << " " << jcomp;
    EXPECT_EQ(trimmed(herr), "[PASSCMN error 113] Number of components out of bounds.");
  }
  // Slot 41 lies beyond the component range but is valid for hdir, which also ignores the second
  // component number 99; 42 was refused above.
  FLDTEXT.hdir[41] = "/some/folder";
  get("hdir", 41, 99);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(hvalue, "/some/folder");
}

TEST_F(InternalVariables, SetValuesStayExceptTheWorkingGasConstant) {
  const double tc = FLDCONST.tcrit[1];
  dvalue = tc + 1.0;
  set("tcrit");
  get("TCRIT");
  EXPECT_EQ(dvalue, tc + 1.0);
  dvalue = 8.0;
  set("rxgas");
  get("r");
  EXPECT_EQ(dvalue, 8.3144598);  // the level-0 reset after every set restores it
}

TEST_F(InternalVariables, TermArraysFollowTheirCounts) {
  get("nfeqterms");
  const int n = ivalue;
  ASSERT_GT(n, 0);
  get("afeq");
  // The value array counts from 0 and the term store from 1, so term n lands in element n - 1.
  EXPECT_EQ(avalue[0], FEQTERMS->afeq[1][1]);
  EXPECT_EQ(avalue[static_cast<std::size_t>(n - 1)], FEQTERMS->afeq[1][static_cast<std::size_t>(n)]);
  // A fill value other than 0 tells an untouched array from one that was cleared.
  avalue.fill(7.0);
  FEQTERMS->nfeqterms[2] = 0;
  get("afeq", 2);  // a component with no terms leaves the array alone
  EXPECT_EQ(avalue[0], 7.0);
}

TEST_F(InternalVariables, PairValuesAreSetBothWays) {
  avalue.fill(0.0);
  avalue[0] = 0.05;
  set("fprkij", 1, 2);
  // Set as pair (1, 2) and found under (2, 1). The first array element goes to coefficient 1, as
  // the store counts from 1.
  EXPECT_EQ(PRKIJS->fprkij[2][1][1], 0.05);
  // Cleared so that the 0.05 read back can come only from the store.
  avalue.fill(0.0);
  get("fprkij", 2, 1);
  EXPECT_EQ(avalue[0], 0.05);
}

TEST_F(InternalVariables, SwitchesAndMixtureModel) {
  ivalue = 0;
  set("lcache2");
  EXPECT_FALSE(LIBFLAGS.lcache2);
  get("lcache2");
  EXPECT_EQ(ivalue, 0);
  // A value other than 0 or 1 still switches the cache on.
  ivalue = 5;
  set("lcache2");
  EXPECT_TRUE(LIBFLAGS.lcache2);
  // The model is given as text but stored as a number, and the get has to turn that number back
  // into the same text.
  hvalue = "PR3";
  set("heos");
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelPr3);
  get("heos");
  EXPECT_EQ(hvalue, "PR3");
}

}  // namespace
}  // namespace valmeko
