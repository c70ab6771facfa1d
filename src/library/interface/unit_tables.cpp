#include "library/interface/unit_tables.h"

#include "library/interface/unit_systems.h"
#include "library/interface/unit_table_data.h"

namespace valmeko {

thread_local UnitTab UNITTAB;

bool unit_tables_built() { return UNITTAB.iunitdef[kUnitsDefault][kUnitKindTemperature] != 0; }

namespace {

void fill_dimension_codes() {
  UNITTAB.idimcode.fill(0);
  for (const auto& entry : kDimensionCodes) UNITTAB.idimcode[static_cast<std::size_t>(entry.property)] = entry.code;
}

void store_own_row(std::size_t column) {
  auto& row = UNITTAB.iunitdef[static_cast<std::size_t>(kOwnRowSystems[column])];
  for (const auto& entry : kDefaultUnits) row[static_cast<std::size_t>(entry.kind)] = entry.units[column];
}

void fill_default_units() {
  for (auto& row : UNITTAB.iunitdef) row.fill(0);
  // Every system up to 30 starts as MASS SI; the systems with a row of their
  // own then get it. Systems 31 to 40 stay without units.
  store_own_row(kMassSiColumn);
  for (std::size_t system = 1; system <= kLastCopiedSystem; ++system)
    UNITTAB.iunitdef[system] = UNITTAB.iunitdef[kUnitsMassSi];
  for (std::size_t column = 0; column < kOwnRowSystems.size(); ++column) store_own_row(column);
}

void fill_unit_names() {
  for (auto& name : UNITTAB.hunitname) name.clear();
  for (const auto& unit : kUnitNames) UNITTAB.hunitname[static_cast<std::size_t>(unit.number)] = unit.name;
}

}  // namespace

void UNITINIT() {
  fill_dimension_codes();
  fill_default_units();
  fill_unit_names();
}

}  // namespace valmeko
