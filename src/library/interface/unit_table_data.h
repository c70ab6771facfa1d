#pragma once
// Contents of the unit tables: the printable name of every unit, the default
// unit of each kind of quantity in each unit system that has a row of its own,
// and the dimension code of each property code.
#include <array>
#include <cstddef>
#include <string_view>

#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"

namespace valmeko {

struct UnitName {
  int number;  // unit number; blocks of 50 by physical quantity
  std::string_view name;
};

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
static_assert(kOwnRowSystems[kMassSiColumn] == kUnitsMassSi);
inline constexpr std::size_t kLastCopiedSystem = 30;

struct DefaultUnitRow {
  int kind;                                      // unit kind (column of the default-unit table)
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

struct DimensionCode {
  int property;  // property code of the keyword enumeration
  int code;      // four exponent digits energy/density/pressure/temperature, or -kind
  std::string_view keyword;
};

// Property codes not listed are dimensionless or not numeric (code 0).
inline constexpr std::array<DimensionCode, 175> kDimensionCodes = {{
    // clang-format off
    {1, 1, "T"}, {241, 1, "TC"}, {244, 1, "TMAXT"}, {247, 1, "TMAXP"},
    {250, 1, "TCEST"}, {253, 1, "TRED"}, {271, 1, "TMIN"}, {272, 1, "TMAX"},
    {286, 1, "TRNTJ"}, {304, 1, "ANC-PT"}, {305, 1, "ANC-DT"}, {307, 1, "MELT-PT"},
    {309, 1, "SUBL-PT"}, {421, 1, "TCRIT"}, {424, 1, "TCTRUE"}, {426, 1, "TTRP"},
    {429, 1, "TNBP"}, {433, 1, "TREF"}, {2, 10, "P"}, {46, 10, "BS"},
    {47, 10, "KKT"}, {161, 10, "P0"}, {172, 10, "P-P0"}, {181, 10, "PR"},
    {242, 10, "PC"}, {245, 10, "PMAXT"}, {248, 10, "PMAXP"}, {251, 10, "PCEST"},
    {274, 10, "PMAX"}, {301, 10, "ANC-TP"}, {306, 10, "MELT-TP"}, {308, 10, "SUBL-TP"},
    {384, 10, "PINT"}, {385, 10, "PREP"}, {386, 10, "PATT"}, {422, 10, "PCRIT"},
    {427, 10, "PTRP"}, {449, 10, "F"}, {3, 100, "D"}, {162, 100, "D0"},
    {243, 100, "DC"}, {246, 100, "DMAXT"}, {249, 100, "DMAXP"}, {252, 100, "DCEST"},
    {254, 100, "DRED"}, {273, 100, "DMAX"}, {287, 100, "TRNDJ"}, {302, 100, "ANC-TDL"},
    {303, 100, "ANC-TDV"}, {329, 100, "RD"}, {345, 100, "LIQSPNDL"}, {346, 100, "VAPSPNDL"},
    {423, 100, "DCRIT"}, {425, 100, "DCTRUE"}, {428, 100, "DTRP"}, {434, 100, "DREF"},
    {5, 1000, "E"}, {6, 1000, "H"}, {16, 1000, "A"}, {17, 1000, "G"},
    {49, 1000, "SPHT"}, {152, 1000, "EE"}, {153, 1000, "HE"}, {155, 1000, "AE"},
    {156, 1000, "GE"}, {163, 1000, "E0"}, {164, 1000, "H0"}, {170, 1000, "A0"},
    {171, 1000, "G0"}, {182, 1000, "ER"}, {183, 1000, "HR"}, {187, 1000, "AR"},
    {188, 1000, "GR"}, {344, 1000, "DHDZSAT"}, {351, 1000, "HFRM"}, {352, 1000, "HG"},
    {353, 1000, "HN"}, {361, 1000, "HEATVAPZ"}, {362, 1000, "HEATVAPZ_T"}, {363, 1000, "HEATVAPZ_P"},
    {364, 1000, "HGLQ"}, {365, 1000, "HNLQ"}, {387, 1000, "EXERGY"}, {388, 1000, "CEXERGY"},
    {435, 1000, "HREF"}, {438, 1000, "HEATCOMB"}, {451, 1000, "CPOT"}, {7, 1009, "S"},
    {11, 1009, "CV"}, {12, 1009, "CP"}, {18, 1009, "R"}, {91, 1009, "DHDT_D"},
    {92, 1009, "DHDT_P"}, {154, 1009, "SE"}, {165, 1009, "S0"}, {166, 1009, "CV0"},
    {167, 1009, "CP0"}, {184, 1009, "SR"}, {185, 1009, "CVR"}, {186, 1009, "CPR"},
    {341, 1009, "CSAT"}, {342, 1009, "CV2P"}, {430, 1009, "REOS"}, {436, 1009, "SREF"},
    {4, 900, "V"}, {48, 900, "THROTT"}, {121, 900, "BVIR"}, {131, 900, "BA"},
    {151, 900, "VE"}, {323, 900, "(Z-1)/D"}, {381, 900, "B12"}, {122, 800, "CVIR"},
    {132, 800, "CA"}, {123, 700, "DVIR"}, {124, 600, "EVIR"}, {42, 9, "BETA"},
    {327, 9, "N1/T"}, {41, 90, "KAPPA"}, {45, 90, "BETAS"}, {324, 90, "(Z-1)/P"},
    {20, 91, "JT"}, {65, 91, "DTDP"}, {62, 19, "DPDT"}, {343, 19, "DPDTSAT"},
    {68, 18, "D2PDT2"}, {73, 81, "D2TDP2"}, {64, 109, "DDDT"}, {71, 108, "D2DDT2"},
    {63, 190, "DDDP"}, {70, 180, "D2DDP2"}, {72, 199, "D2DDPT"}, {61, 910, "DPDD"},
    {325, 910, "P*V"}, {67, 810, "D2PDD2"}, {69, 919, "D2PDTD"}, {66, 901, "DTDD"},
    {74, 801, "D2TDD2"}, {75, 991, "D2TDPD"}, {125, 909, "DBVIRDT"}, {126, 908, "D2BVIRDT2"},
    {127, 809, "DCVIRDT"}, {128, 808, "D2CVIRDT2"}, {129, 709, "DDVIRDT"}, {130, 708, "D2DVIRDT2"},
    {101, 1008, "DSDT_D"}, {102, 1008, "DSDT_P"}, {95, 1090, "DHDP_T"}, {96, 1090, "DHDP_D"},
    {105, 1099, "DSDP_T"}, {106, 1099, "DSDP_D"}, {93, 1900, "DHDD_T"}, {94, 1900, "DHDD_P"},
    {103, 1909, "DSDD_T"}, {104, 1909, "DSDD_P"}, {326, 1109, "S*D"}, {14, -9, "W"},
    {169, -9, "W0"}, {281, -10, "ETA"}, {441, -10, "ETA0"}, {442, -10, "ETAB"},
    {443, -10, "ETAR"}, {444, -10, "ETAC"}, {282, -11, "TCX"}, {445, -11, "TCX0"},
    {446, -11, "TCXR"}, {447, -11, "TCXC"}, {382, -12, "STN"}, {19, -14, "M"},
    {431, -14, "MM"}, {284, -17, "TD"}, {285, -17, "KV"}, {390, -27, "TMF"},
    {366, -37, "HGVOL"}, {367, -37, "HNVOL"}, {437, -38, "DIPOLE"},
    // clang-format on
}};

}  // namespace valmeko
