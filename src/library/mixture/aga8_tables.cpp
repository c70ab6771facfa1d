/*
 * Gives a zeroed AGA8 table set with its four pair matrices at 1.
 */
#include "library/mixture/aga8_tables.h"

namespace valmeko {

Aga8Tables Aga8TablesWithoutInteractions() {
  Aga8Tables t;
  for (auto* table : {&t.Eij, &t.Uij, &t.Kij, &t.Gij}) {
    for (auto& row : *table) row.fill(1.0);
  }
  return t;
}

}  // namespace valmeko
