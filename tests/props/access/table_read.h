#pragma once
// Reads the look-up table TABLEGRID.TABFILE for a test: a table that cannot be
// read fails the test with the reader's message.
#include <gtest/gtest.h>

#include <string>

#include "props/access/lookup_table_file.h"

namespace condenser::testing {

inline void read_table(int iread) {
  int ierr = 0;
  std::string herr;
  LUTRD(iread, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
}

}  // namespace condenser::testing
