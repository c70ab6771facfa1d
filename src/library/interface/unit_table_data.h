/*
 * Holds compile-time rows that UNITINIT unpacks into the per-thread UNITTAB, whose arrays are
 * indexed directly by unit number, unit system, kind and property code. The lists are sparse: each
 * target is cleared first, so a number, kind or property without a row reads as an empty name, no
 * unit or dimensionless. Default units take two passes: the MASS SI column is copied to systems 1
 * to 30, then the columns of kOwnRowSystems overwrite their own systems. A default unit number is
 * also the key of its printable name.
 */
#pragma once
// Contents of the unit tables: the printable name of every unit, the default
// unit of each kind of quantity in each unit system that has a row of its own,
// and the dimension code of each property code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"

namespace valmeko {

// fill_unit_names copies each row into hunitname[number]: the row of 158 makes that entry "psia",
// while 163, which has no row, stays empty and so names no unit.
struct UnitName {
  // Used directly as an index into hunitname, so it has to lie within 0..kUnitNumbers (1000). Keep
  // 0 free, since a 0 in iunitdef means that the system has no unit for the kind. If a number is
  // listed twice, the later row wins.
  int number;  // unit number; blocks of 50 by physical quantity
  // Must not be empty, because an empty name marks a number without a unit, and should fit
  // kUnitNameLength (20) characters. The view refers to a string literal, which lives as long as
  // the program; hunitname receives a copy of its own.
  std::string_view name;
};

// The size is written out and has to follow the rows. One row too many does not compile, but one
// too few does, and the spare element then stores an empty name under number 0. Every unit used in
// kDefaultUnits has its row here; a new default unit needs one too, or it would have no printable
// name.
inline constexpr std::array<UnitName, 98> kUnitNames = {{
    // clang-format off
    {101, "K"}, {102, "C"}, {103, "R"}, {104, "F"}, {151, "Pa"}, {152, "kPa"},
    {153, "MPa"}, {154, "GPa"}, {155, "bar"}, {156, "kbar"}, {157, "atm"}, {158, "psia"},
    {159, "psf"}, {160, "mmHg"}, {161, "inHg"}, {162, "psig"}, {201, "mol/dm^3"}, {202, "mol/cm^3"},
    {203, "mol/m^3"}, {204, "kg/m^3"}, {205, "kg/dm^3"}, {206, "g/cm^3"}, {207, "g/dm^3"}, {208, "lbm/ft^3"},
    {209, "lbmol/ft^3"}, {210, "lbmol/gal"}, {211, "lbm/gal"}, {251, "dm^3/mol"}, {252, "cm^3/mol"}, {253, "m^3/mol"},
    {254, "m^3/kg"}, {255, "dm^3/kg"}, {256, "cm^3/g"}, {257, "dm^3/g"}, {258, "ft^3/lbm"}, {259, "ft^3/lbmol"},
    {260, "gal/lbmol"}, {261, "gal/lbm"}, {301, "J/mol"}, {302, "kJ/mol"}, {303, "MJ/mol"}, {304, "kJ/kg"},
    {305, "J/kg"}, {306, "cal/mol"}, {307, "cal/g"}, {308, "Btu/lbm"}, {309, "Btu/lbmol"}, {351, "J/(mol-K)"},
    {352, "kJ/(mol-K)"}, {353, "kJ/(kg-K)"}, {354, "J/(kg-K)"}, {355, "cal/(mol-K)"}, {356, "cal/(g-K)"},
    {357, "Btu/(lbm-R)"},
    {358, "Btu/(lbmol-R)"}, {359, "ft/(lbf-lbmol-R)"}, {360, "Cp/R"}, {401, "m/s"}, {402, "cm/s"}, {403, "km/h"},
    {404, "ft/s"}, {405, "in/s"}, {451, "m^2/s"}, {452, "cm^2/s"}, {453, "ft^2/s"}, {501, "Pa-s"},
    {502, "mPa-s"}, {503, "uPa-s"}, {504, "g/(cm-s)"}, {505, "cpoise"}, {506, "mpoise"}, {507, "upoise"},
    {508, "lbm/(ft-s)"}, {509, "lbm/(ft-h)"}, {510, "lbf/(ft2-s)"}, {551, "mW/(m-K)"}, {552, "W/(m-K)"},
    {553, "g-cm/(s^3-K)"},
    {554, "kg-m/(s^3-K)"}, {555, "cal/(s-cm-K)"}, {556, "kcal/(h-m-K)"}, {557, "lbm-ft/(s^3-R)"}, {558, "lbf/(s-F)"},
    {559, "Btu/(h-ft-R)"},
    {601, "N/m"}, {602, "mN/m"}, {603, "dyne/cm"}, {604, "lbf/ft"}, {701, "-"}, {751, "g/mol"},
    {752, "kg/mol"}, {753, "lbm/lbmol"}, {801, "mole fraction"}, {802, "mass fraction"}, {841, "debye"},
    {861, "kg/(m^2*s)"},
    {881, "MJ/m^3"}, {882, "BTU/ft^3"},
    // clang-format on
}};

// Unit systems with a row of their own, in the column order of kDefaultUnits.
inline constexpr std::array<int, 12> kOwnRowSystems = {
    kUnitsDefault, kUnitsMolarSi, kUnitsMassSi, kUnitsSiWithC, kUnitsEnglish,     kUnitsMolarEnglish,
    kUnitsMks,     kUnitsCgs,     kUnitsMixed,  kUnitsMeUnits, kUnitsMolarBaseSi, kUnitsMassBaseSi};
// Every system up to kLastCopiedSystem starts from the row of MASS SI, the
// column kMassSiColumn of kDefaultUnits.
inline constexpr std::size_t kMassSiColumn = 2;
// Counted from 0, column 2 is the third entry of kOwnRowSystems. Inserting a system before it
// without moving the constant stops the build here; otherwise another system's units would be
// copied to systems 1 to 30. The check sees this list only: when the order changes, the units in
// each row of kDefaultUnits have to be reordered to match.
static_assert(kOwnRowSystems[kMassSiColumn] == kUnitsMassSi);
// Inclusive end of the copy loop in fill_default_units. That loop has to run before the own rows
// are stored, or it would overwrite them. The value may not exceed kUnitSystems (40), the last row
// of iunitdef.
inline constexpr std::size_t kLastCopiedSystem = 30;

// One kind of quantity across the systems, so the table lies transposed to iunitdef[system][kind]
// and store_own_row reads it down one column. Column 4 is kUnitsEnglish, for example, and the
// pressure row holds 158 there, so iunitdef[kUnitsEnglish][kUnitKindPressure] becomes 158, psia.
struct DefaultUnitRow {
  // Index into the one-based rows of iunitdef, hence 1..kUnitKinds (40) and not 0.
  // kUnitKindEnergyAlias (5) has no row, so its entries stay 0 and a lookup has to go through
  // kUnitKindEnergy (6).
  int kind;                                      // unit kind (column of the default-unit table)
  // Matched to the systems by position alone. The length comes from kOwnRowSystems, so adding a
  // system there leaves every row one unit short; the rows still compile, and the missing last
  // unit is 0, which reads as no unit for that kind.
  std::array<int, kOwnRowSystems.size()> units;  // default unit per system of kOwnRowSystems
};

// Kinds not listed (5, 15, 16, 18-26, 28-36, 39, 40) have no unit in any system.
inline constexpr std::array<DefaultUnitRow, 17> kDefaultUnits = {{
    // clang-format off
    {kUnitKindTemperature, {101, 101, 101, 102, 104, 104, 101, 101, 101, 102, 101, 101}},
    {kUnitKindPressure, {152, 153, 153, 153, 158, 158, 152, 153, 158, 155, 151, 151}},
    {kUnitKindDensity, {201, 201, 204, 204, 208, 209, 204, 206, 206, 206, 203, 204}},
    {kUnitKindVolume, {251, 251, 254, 254, 258, 259, 254, 256, 256, 256, 253, 254}},
    {kUnitKindEnergy, {301, 301, 304, 304, 308, 309, 304, 304, 304, 304, 301, 305}},
    {kUnitKindEntropy, {351, 351, 353, 353, 357, 358, 353, 353, 353, 353, 351, 354}},
    {kUnitKindComposition, {801, 802, 802, 802, 802, 801, 802, 802, 802, 802, 802, 802}},
    {kUnitKindSpeed, {401, 401, 401, 401, 404, 404, 401, 402, 401, 402, 401, 401}},
    {kUnitKindViscosity, {503, 503, 503, 503, 508, 508, 503, 503, 503, 505, 501, 501}},
    {kUnitKindConductivity, {552, 551, 551, 551, 559, 559, 552, 551, 551, 551, 552, 552}},
    {kUnitKindSurfaceTension, {601, 602, 602, 602, 604, 604, 602, 603, 602, 602, 601, 601}},
    {kUnitKindDimensionless, {701, 701, 701, 701, 701, 701, 701, 701, 701, 701, 701, 701}},
    {kUnitKindMolarMass, {751, 751, 751, 751, 753, 753, 751, 751, 751, 751, 752, 752}},
    {kUnitKindDiffusivity, {452, 452, 452, 452, 453, 453, 452, 452, 452, 452, 451, 451}},
    {kUnitKindMassFlux, {861, 861, 861, 861, 861, 861, 861, 861, 861, 861, 861, 861}},
    {kUnitKindHeatingValue, {881, 881, 881, 881, 882, 882, 881, 881, 881, 881, 881, 881}},
    {kUnitKindDipoleMoment, {841, 841, 841, 841, 841, 841, 841, 841, 841, 841, 841, 841}},
    // clang-format on
}};

// fill_dimension_codes writes code to idimcode[property]. The rows are grouped by dimension and
// not sorted by property, so look through the whole list before adding one. A worked code: D2PDTD
// is dimension_powers(0, -1, 1, -1), whose digits 0, 9, 1, 9 give 919, and
// dimension_exponents(919) returns the same four exponents.
struct DimensionCode {
  // Index into idimcode, so 0..kPropertyCodes (500); where a property has two rows, the later one
  // decides. Property 1 has to keep kDimensionTemperature, because kFilledMarkerProperty names its
  // entry as the mark of filled tables.
  int property;       // property code of the keyword enumeration
  // The sign tells the two forms apart: ETA, measured in its own kind 10, has -10, while CVIR has
  // 800 for density to the power -2. One digit holds each exponent, so the range is -4..5: the -4
  // of EVIR becomes 6 and reads back as -4, but -5 would become 5 and read back as +5.
  std::int32_t code;  // a kDimension* name, dimension_powers(...) or dimension_of_kind(kUnitKind*)
  // UNITTAB keeps no copy of the keyword, since fill_dimension_codes stores the code under the
  // property number alone.
  std::string_view keyword;
};

// Property codes not listed are dimensionless or not numeric (kDimensionless).
inline constexpr std::array<DimensionCode, 175> kDimensionCodes = {{
    // clang-format off
    {1, kDimensionTemperature, "T"}, {241, kDimensionTemperature, "TC"}, {244, kDimensionTemperature, "TMAXT"},
    {247, kDimensionTemperature, "TMAXP"}, {250, kDimensionTemperature, "TCEST"}, {253, kDimensionTemperature, "TRED"},
    {271, kDimensionTemperature, "TMIN"}, {272, kDimensionTemperature, "TMAX"}, {286, kDimensionTemperature, "TRNTJ"},
    {304, kDimensionTemperature, "ANC-PT"}, {305, kDimensionTemperature, "ANC-DT"},
    {307, kDimensionTemperature, "MELT-PT"}, {309, kDimensionTemperature, "SUBL-PT"},
    {421, kDimensionTemperature, "TCRIT"}, {424, kDimensionTemperature, "TCTRUE"},
    {426, kDimensionTemperature, "TTRP"}, {429, kDimensionTemperature, "TNBP"}, {433, kDimensionTemperature, "TREF"},
    {2, kDimensionPressure, "P"}, {46, kDimensionPressure, "BS"}, {47, kDimensionPressure, "KKT"},
    {161, kDimensionPressure, "P0"}, {172, kDimensionPressure, "P-P0"}, {181, kDimensionPressure, "PR"},
    {242, kDimensionPressure, "PC"}, {245, kDimensionPressure, "PMAXT"}, {248, kDimensionPressure, "PMAXP"},
    {251, kDimensionPressure, "PCEST"}, {274, kDimensionPressure, "PMAX"}, {301, kDimensionPressure, "ANC-TP"},
    {306, kDimensionPressure, "MELT-TP"}, {308, kDimensionPressure, "SUBL-TP"}, {384, kDimensionPressure, "PINT"},
    {385, kDimensionPressure, "PREP"}, {386, kDimensionPressure, "PATT"}, {422, kDimensionPressure, "PCRIT"},
    {427, kDimensionPressure, "PTRP"}, {449, kDimensionPressure, "F"},
    {3, kDimensionDensity, "D"}, {162, kDimensionDensity, "D0"}, {243, kDimensionDensity, "DC"},
    {246, kDimensionDensity, "DMAXT"}, {249, kDimensionDensity, "DMAXP"}, {252, kDimensionDensity, "DCEST"},
    {254, kDimensionDensity, "DRED"}, {273, kDimensionDensity, "DMAX"}, {287, kDimensionDensity, "TRNDJ"},
    {302, kDimensionDensity, "ANC-TDL"}, {303, kDimensionDensity, "ANC-TDV"}, {329, kDimensionDensity, "RD"},
    {345, kDimensionDensity, "LIQSPNDL"}, {346, kDimensionDensity, "VAPSPNDL"}, {423, kDimensionDensity, "DCRIT"},
    {425, kDimensionDensity, "DCTRUE"}, {428, kDimensionDensity, "DTRP"}, {434, kDimensionDensity, "DREF"},
    {5, kDimensionEnergy, "E"}, {6, kDimensionEnergy, "H"}, {16, kDimensionEnergy, "A"}, {17, kDimensionEnergy, "G"},
    {49, kDimensionEnergy, "SPHT"}, {152, kDimensionEnergy, "EE"}, {153, kDimensionEnergy, "HE"},
    {155, kDimensionEnergy, "AE"}, {156, kDimensionEnergy, "GE"}, {163, kDimensionEnergy, "E0"},
    {164, kDimensionEnergy, "H0"}, {170, kDimensionEnergy, "A0"}, {171, kDimensionEnergy, "G0"},
    {182, kDimensionEnergy, "ER"}, {183, kDimensionEnergy, "HR"}, {187, kDimensionEnergy, "AR"},
    {188, kDimensionEnergy, "GR"}, {344, kDimensionEnergy, "DHDZSAT"}, {351, kDimensionEnergy, "HFRM"},
    {352, kDimensionEnergy, "HG"}, {353, kDimensionEnergy, "HN"}, {361, kDimensionEnergy, "HEATVAPZ"},
    {362, kDimensionEnergy, "HEATVAPZ_T"}, {363, kDimensionEnergy, "HEATVAPZ_P"}, {364, kDimensionEnergy, "HGLQ"},
    {365, kDimensionEnergy, "HNLQ"}, {387, kDimensionEnergy, "EXERGY"}, {388, kDimensionEnergy, "CEXERGY"},
    {435, kDimensionEnergy, "HREF"}, {438, kDimensionEnergy, "HEATCOMB"}, {451, kDimensionEnergy, "CPOT"},
    {7, kDimensionEntropy, "S"}, {11, kDimensionEntropy, "CV"}, {12, kDimensionEntropy, "CP"},
    {18, kDimensionEntropy, "R"}, {91, kDimensionEntropy, "DHDT_D"}, {92, kDimensionEntropy, "DHDT_P"},
    {154, kDimensionEntropy, "SE"}, {165, kDimensionEntropy, "S0"}, {166, kDimensionEntropy, "CV0"},
    {167, kDimensionEntropy, "CP0"}, {184, kDimensionEntropy, "SR"}, {185, kDimensionEntropy, "CVR"},
    {186, kDimensionEntropy, "CPR"}, {341, kDimensionEntropy, "CSAT"}, {342, kDimensionEntropy, "CV2P"},
    {430, kDimensionEntropy, "REOS"}, {436, kDimensionEntropy, "SREF"},
    {4, kDimensionVolume, "V"}, {48, kDimensionVolume, "THROTT"}, {121, kDimensionVolume, "BVIR"},
    {131, kDimensionVolume, "BA"}, {151, kDimensionVolume, "VE"}, {323, kDimensionVolume, "(Z-1)/D"},
    {381, kDimensionVolume, "B12"},
    {122, dimension_powers(0, -2, 0, 0), "CVIR"}, {132, dimension_powers(0, -2, 0, 0), "CA"},
    {123, dimension_powers(0, -3, 0, 0), "DVIR"},
    {124, dimension_powers(0, -4, 0, 0), "EVIR"},
    {42, dimension_powers(0, 0, 0, -1), "BETA"}, {327, dimension_powers(0, 0, 0, -1), "N1/T"},
    {41, dimension_powers(0, 0, -1, 0), "KAPPA"}, {45, dimension_powers(0, 0, -1, 0), "BETAS"},
    {324, dimension_powers(0, 0, -1, 0), "(Z-1)/P"},
    {20, dimension_powers(0, 0, -1, 1), "JT"}, {65, dimension_powers(0, 0, -1, 1), "DTDP"},
    {62, dimension_powers(0, 0, 1, -1), "DPDT"}, {343, dimension_powers(0, 0, 1, -1), "DPDTSAT"},
    {68, dimension_powers(0, 0, 1, -2), "D2PDT2"},
    {73, dimension_powers(0, 0, -2, 1), "D2TDP2"},
    {64, dimension_powers(0, 1, 0, -1), "DDDT"},
    {71, dimension_powers(0, 1, 0, -2), "D2DDT2"},
    {63, dimension_powers(0, 1, -1, 0), "DDDP"},
    {70, dimension_powers(0, 1, -2, 0), "D2DDP2"},
    {72, dimension_powers(0, 1, -1, -1), "D2DDPT"},
    {61, dimension_powers(0, -1, 1, 0), "DPDD"}, {325, dimension_powers(0, -1, 1, 0), "P*V"},
    {67, dimension_powers(0, -2, 1, 0), "D2PDD2"},
    {69, dimension_powers(0, -1, 1, -1), "D2PDTD"},
    {66, dimension_powers(0, -1, 0, 1), "DTDD"},
    {74, dimension_powers(0, -2, 0, 1), "D2TDD2"},
    {75, dimension_powers(0, -1, -1, 1), "D2TDPD"},
    {125, dimension_powers(0, -1, 0, -1), "DBVIRDT"},
    {126, dimension_powers(0, -1, 0, -2), "D2BVIRDT2"},
    {127, dimension_powers(0, -2, 0, -1), "DCVIRDT"},
    {128, dimension_powers(0, -2, 0, -2), "D2CVIRDT2"},
    {129, dimension_powers(0, -3, 0, -1), "DDVIRDT"},
    {130, dimension_powers(0, -3, 0, -2), "D2DVIRDT2"},
    {101, dimension_powers(1, 0, 0, -2), "DSDT_D"}, {102, dimension_powers(1, 0, 0, -2), "DSDT_P"},
    {95, dimension_powers(1, 0, -1, 0), "DHDP_T"}, {96, dimension_powers(1, 0, -1, 0), "DHDP_D"},
    {105, dimension_powers(1, 0, -1, -1), "DSDP_T"}, {106, dimension_powers(1, 0, -1, -1), "DSDP_D"},
    {93, dimension_powers(1, -1, 0, 0), "DHDD_T"}, {94, dimension_powers(1, -1, 0, 0), "DHDD_P"},
    {103, dimension_powers(1, -1, 0, -1), "DSDD_T"}, {104, dimension_powers(1, -1, 0, -1), "DSDD_P"},
    {326, dimension_powers(1, 1, 0, -1), "S*D"},
    {14, dimension_of_kind(kUnitKindSpeed), "W"}, {169, dimension_of_kind(kUnitKindSpeed), "W0"},
    {281, dimension_of_kind(kUnitKindViscosity), "ETA"}, {441, dimension_of_kind(kUnitKindViscosity), "ETA0"},
    {442, dimension_of_kind(kUnitKindViscosity), "ETAB"}, {443, dimension_of_kind(kUnitKindViscosity), "ETAR"},
    {444, dimension_of_kind(kUnitKindViscosity), "ETAC"},
    {282, dimension_of_kind(kUnitKindConductivity), "TCX"}, {445, dimension_of_kind(kUnitKindConductivity), "TCX0"},
    {446, dimension_of_kind(kUnitKindConductivity), "TCXR"}, {447, dimension_of_kind(kUnitKindConductivity), "TCXC"},
    {382, dimension_of_kind(kUnitKindSurfaceTension), "STN"},
    {19, dimension_of_kind(kUnitKindMolarMass), "M"}, {431, dimension_of_kind(kUnitKindMolarMass), "MM"},
    {284, dimension_of_kind(kUnitKindDiffusivity), "TD"}, {285, dimension_of_kind(kUnitKindDiffusivity), "KV"},
    {390, dimension_of_kind(kUnitKindMassFlux), "TMF"},
    {366, dimension_of_kind(kUnitKindHeatingValue), "HGVOL"}, {367, dimension_of_kind(kUnitKindHeatingValue), "HNVOL"},
    {437, dimension_of_kind(kUnitKindDipoleMoment), "DIPOLE"},
    // clang-format on
}};

}  // namespace valmeko
