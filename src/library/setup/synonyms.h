#pragma once
// Fluid-name synonyms: loose names users give a fluid, and the name of the
// fluid file the library ships for it. Compared with the upper-cased name after
// its folder, extension and punctuation have been removed.
#include <array>
#include <string_view>

namespace valmeko {

struct NameAlias {
  std::string_view given;  // name as the user writes it (upper case)
  std::string_view name;   // canonical fluid-file name, without ".FLD"
};

// Isomer names, tested on the upper-cased name with its parentheses.
inline constexpr std::array<NameAlias, 5> kIsomerNames = {{
    {"R1233ZD(E)", "R1233ZDE"},
    {"R1234ZE(E)", "R1234ZEE"},
    {"R1234ZE(Z)", "R1234ZEZ"},
    {"R1224YD(Z)", "R1224YDZ"},
    {"R1336MZZ(Z)", "R1336MZZZ"},
}};

// Synonyms in test order, grouped by the length of the given name; the last
// group holds every given name of 17 or more characters. A name is tested only
// against the group of its own length.
inline constexpr std::size_t kLongNameGroup = 17;
inline constexpr std::array<NameAlias, 116> kSynonyms = {{
    // clang-format off
    // name length 1
    {"B", "BUTANE"}, {"E", "ETHANE"}, {"M", "METHANE"}, {"P", "PROPANE"}, {"T", "TOLUENE"},
    {"W", "WATER"},
    // name length 2
    {"AR", "ARGON"}, {"C1", "METHANE"}, {"C2", "ETHANE"}, {"C3", "PROPANE"}, {"C4", "BUTANE"},
    {"C5", "PENTANE"}, {"C6", "HEXANE"}, {"C7", "HEPTANE"}, {"C8", "OCTANE"}, {"C9", "NONANE"},
    {"H2", "HYDROGEN"}, {"HE", "HELIUM"}, {"N2", "NITROGEN"}, {"O2", "OXYGEN"}, {"YF", "R1234YF"},
    {"ZF", "R1243ZF"},
    // name length 3
    {"H2O", "WATER"}, {"C10", "DECANE"}, {"C4I", "ISOBUTAN"}, {"C5I", "IPENTANE"}, {"ETO", "ETHANOL"},
    {"MEO", "METHANOL"}, {"NH3", "AMMONIA"}, {"YDZ", "R1224YDZ"}, {"ZDE", "R1233ZDE"},
    {"ZEE", "R1234ZEE"}, {"ZEZ", "R1234ZEZ"},
    // name length 4
    {"MZZZ", "R1336MZZZ"},
    // name length 5
    {"R1140", "VINYLCHLORIDE"}, {"R13I1", "CF3I"}, {"R7000", "RE347MCC"}, {"STEAM", "WATER"},
    // name length 6
    {"BUTENE", "1BUTENE"}, {"ETHENE", "ETHYLENE"},
    // name length 7
    {"IBUTANE", "ISOBUTAN"}, {"PENTENE", "1PENTENE"}, {"PROPENE", "PROPYLEN"},
    // name length 8
    {"DOCOSANE", "C22"}, {"DODECANE", "C12"}, {"UNDECANE", "C11"},
    // name length 9
    {"1BUTYLENE", "1BUTENE"}, {"CISBUTENE", "C2BUTENE"}, {"DEUTERIUM", "D2"}, {"ISOBUTANE", "ISOBUTAN"},
    {"ISOBUTENE", "IBUTENE"}, {"ISOHEXANE", "IHEXANE"}, {"ISOOCTANE", "IOCTANE"}, {"PROPANONE", "ACETONE"},
    {"PROPYLENE", "PROPYLEN"},
    // name length 10
    {"CIS2BUTENE", "C2BUTENE"}, {"HEAVYWATER", "D2O"}, {"HEXADECANE", "C16"}, {"ISOPENTANE", "IPENTANE"},
    {"NEOPENTANE", "NEOPENTN"},
    // name length 11
    {"CYCLOHEXANE", "CYCLOHEX"}, {"TRANSBUTENE", "T2BUTENE"},
    // name length 12
    {"CYCLOPENTANE", "CYCLOPEN"}, {"CYCLOPROPANE", "CYCLOPRO"}, {"DIETHYLETHER", "DEE"},
    {"ETHYLALCOHOL", "ETHANOL"}, {"ETHYLBENZENE", "EBENZENE"}, {"FLUOROETHANE", "R161"},
    {"METHYLOLEATE", "MOLEATE"}, {"NITROUSOXIDE", "N2O"}, {"NOVEC6491230", "NOVEC649"},
    {"PARAHYDROGEN", "PARAHYD"}, {"TRANS2BUTENE", "T2BUTENE"},
    // name length 13
    {"CARBONDIOXIDE", "CO2"}, {"DIMETHYLETHER", "DME"}, {"FLUOROMETHANE", "R41"}, {"METHYLALCOHOL", "METHANOL"},
    {"METHYLBENZENE", "TOLUENE"}, {"ORTHOHYDROGEN", "ORTHOHYD"}, {"SULFURDIOXIDE", "SO2"},
    // name length 14
    {"CARBONMONOXIDE", "CO"}, {"CHLOROETHYLENE", "VINYLCHLORIDE"}, {"DIETHANOLAMINE", "DEA"},
    {"DEUTERIUMOXIDE", "D2O"}, {"DICHLOROETHANE", "R150"}, {"ETHYLENEGLYCOL", "EGLYCOL"},
    {"HYDROGENNORMAL", "HYDROGEN"}, {"METHOXYMETHANE", "DME"}, {"METHYLCHLORIDE", "R40"},
    {"METHYLSTEARATE", "MSTEARAT"},
    // name length 15
    {"CARBONYLSULFIDE", "COS"}, {"HYDROGENSULFIDE", "H2S"}, {"METHYLLINOLEATE", "MLINOLEA"},
    {"METHYLPALMITATE", "MPALMITA"}, {"PERFLUOROBUTANE", "C4F10"}, {"PERFLUOROHEXANE", "C6F14"},
    {"PROPYLENEGLYCOL", "PGLYCOL"}, {"RE347MCCHFE7000", "RE347MCC"},
    // name length 16
    {"HYDROGENCHLORIDE", "HCL"}, {"METHYLLINOLENATE", "MLINOLEN"}, {"MONOETHANOLAMINE", "MEA"},
    {"PERFLUOROPENTANE", "C5F12"},
    // name length 17 or more
    {"DIMETHYLCARBONATE", "DMC"}, {"METHYLCYCLOHEXANE", "C1CC6"}, {"PROPYLCYCLOHEXANE", "C3CC6"},
    {"SULFURHEXAFLUORIDE", "SF6"}, {"NITROGENTRIFLUORIDE", "NF3"}, {"TRIFLUOROIODOMETHANE", "CF3I"},
    {"HEXAMETHYLDISILOXANE", "MM"}, {"OCTAMETHYLTRISILOXANE", "MDM"}, {"DECAMETHYLTETRASILOXANE", "MD2M"},
    {"DODECAMETHYLPENTASILOXANE", "MD3M"}, {"TETRADECAMETHYLHEXASILOXANE", "MD4M"},
    {"OCTAMETHYLCYCLOTETRASILOXANE", "D4"},
    {"DECAMETHYLCYCLOPENTASILOXANE", "D5"}, {"DODECAMETHYLCYCLOHEXASILOXANE", "D6"},
    // clang-format on
}};

// Retired names: still recognised, but the file is read under its new name.
inline constexpr std::array<NameAlias, 2> kRetiredNames = {{
    {"R1234ZE", "R1234ZEE"},
    {"R1336MZZ", "R1336MZZZ"},
}};

}  // namespace valmeko
