/*
 * Constant tables that pair each accepted spelling with the number the rest of the interface works
 * with. GETENUM loads the three keyword arrays into hash maps and looks up a key it has already
 * upper-cased, so an entry with a lower-case letter could not be matched. A number may have
 * several spellings (ETA and VIS are both 281), but a spelling must be unique within its array,
 * because the map keeps the first entry it meets. Across arrays a spelling may repeat: "E" is an
 * English unit system in one and property 5 in another, and the group searched decides.
 */
#pragma once
// The keywords of the string interface and their numbers: unit systems
// (group 1, the numbers of unit_systems.h), properties (group 2) and fluid
// information (group 3). The
// reference keywords "DOI_" / "WEB_" + model kind are formed by rule in
// keywords.cpp, not listed here.
#include <array>
#include <string_view>

#include "library/interface/unit_systems.h"

namespace valmeko {

// One spelling and its number. The view points at a string literal, which lives as long as the
// program, so the maps in keywords.cpp can use it as their key without copying the text.
struct Keyword {
  std::string_view name;
  int number;
};

// clang-format off
inline constexpr std::array kUnitSystemKeywords = std::to_array<Keyword>({
  {"DEFAULT", kUnitsDefault}, {"MOLARSI", kUnitsMolarSi}, {"MOLAR SI", kUnitsMolarSi}, {"SI", kUnitsMassSi},
  {"MASS SI", kUnitsMassSi}, {"C", kUnitsSiWithC}, {"SIWITHC", kUnitsSiWithC}, {"SI WITH C", kUnitsSiWithC},
  {"E", kUnitsEnglish}, {"ENGLISH", kUnitsEnglish}, {"MOLAR ENGLISH", kUnitsMolarEnglish}, {"MKS", kUnitsMks},
  {"CGS", kUnitsCgs}, {"MIXED", kUnitsMixed}, {"MEUNITS", kUnitsMeUnits}, {"U", kUnitsUser}, {"USER", kUnitsUser},
  {"USER2", kUnitsUser2}, {"MOLARBASESI", kUnitsMolarBaseSi}, {"MOLAR BASE SI", kUnitsMolarBaseSi},
  {"MASSBASESI", kUnitsMassBaseSi}, {"MASS BASE SI", kUnitsMassBaseSi},
});

// These numbers are also positions: property_groups.cpp picks a routine by number range and
// indexes result arrays by the number minus an offset. PHIR11, 228, is row 228 - 221 = 7 of the
// residual orders, the pair {1, 1}. Renumbering an entry therefore means changing its range and
// array order too. Entries of 470 and above, such as PHASE, are accepted as keywords but are
// skipped by PROPBYCODE.
inline constexpr std::array kPropertyKeywords = std::to_array<Keyword>({
  {"T", 1}, {"P", 2}, {"D", 3}, {"V", 4}, {"E", 5}, {"H", 6}, {"S", 7}, {"Q", 8}, {"QMOLE", 9}, {"QMASS", 10},
  {"CV", 11}, {"CP", 12}, {"CP/CV", 13}, {"W", 14}, {"Z", 15}, {"A", 16}, {"G", 17}, {"JT", 20},
  {"KAPPA", 41}, {"BETA", 42}, {"ISENK", 43}, {"KT", 44}, {"BETAS", 45}, {"BS", 46}, {"KKT", 47},
  {"THROTT", 48}, {"SPHT", 49},
  {"DPDD", 61}, {"DPDT", 62}, {"DDDP", 63}, {"DDDT", 64}, {"DTDP", 65}, {"DTDD", 66}, {"D2PDD2", 67},
  {"D2PDT2", 68}, {"D2PDTD", 69}, {"D2DDP2", 70}, {"D2DDT2", 71}, {"D2DDPT", 72}, {"D2TDP2", 73},
  {"D2TDD2", 74}, {"D2TDPD", 75},
  {"DHDT_D", 91}, {"DHDT_P", 92}, {"DHDD_T", 93}, {"DHDD_P", 94}, {"DHDP_T", 95}, {"DHDP_D", 96},
  {"DSDT_D", 101}, {"DSDT_P", 102}, {"DSDD_T", 103}, {"DSDD_P", 104}, {"DSDP_T", 105}, {"DSDP_D", 106},
  {"BVIR", 121}, {"CVIR", 122}, {"DVIR", 123}, {"EVIR", 124}, {"DBVIRDT", 125}, {"D2BVIRDT2", 126},
  {"DCVIRDT", 127}, {"D2CVIRDT2", 128}, {"DDVIRDT", 129}, {"D2DVIRDT2", 130}, {"BA", 131}, {"CA", 132},
  {"VE", 151}, {"EE", 152}, {"HE", 153}, {"SE", 154}, {"AE", 155}, {"GE", 156},
  {"P0", 161}, {"D0", 162}, {"E0", 163}, {"H0", 164}, {"S0", 165}, {"CV0", 166}, {"CP0", 167},
  {"CP0/CV0", 168}, {"W0", 169}, {"A0", 170}, {"G0", 171}, {"P-P0", 172},
  {"PR", 181}, {"ER", 182}, {"HR", 183}, {"SR", 184}, {"CVR", 185}, {"CPR", 186}, {"AR", 187}, {"GR", 188},
  {"PHIG00", 201}, {"PHIG10", 202}, {"PHIG20", 203}, {"PHIG30", 204}, {"PHIG01", 205}, {"PHIG02", 206},
  {"PHIG03", 207}, {"PHIG11", 208}, {"PHIG12", 209}, {"PHIG21", 210},
  {"PHIR00", 221}, {"PHIR10", 222}, {"PHIR20", 223}, {"PHIR30", 224}, {"PHIR01", 225}, {"PHIR02", 226},
  {"PHIR03", 227}, {"PHIR11", 228}, {"PHIR12", 229}, {"PHIR13", 230}, {"PHIR21", 231}, {"PHIR22", 232},
  {"PHIR23", 233}, {"PHIR31", 234}, {"PHIR32", 235}, {"PHIR33", 236},
  {"TAU", 255}, {"DEL", 256},
  {"ETA", 281}, {"VIS", 281}, {"TCX", 282}, {"PRANDTL", 283}, {"TD", 284}, {"KV", 285}, {"TRNTJ", 286},
  {"TRNDJ", 287},
  {"GRUN", 321}, {"PIP", 322}, {"(Z-1)/D", 323}, {"(Z-1)/P", 324}, {"P*V", 325}, {"S*D", 326},
  {"N1/T", 327}, {"RIEM", 328}, {"RD", 329},
  {"CSAT", 341}, {"CV2P", 342}, {"DPDTSAT", 343}, {"DHDZSAT", 344}, {"LIQSPNDL", 345}, {"VAPSPNDL", 346},
  {"HG", 352}, {"HN", 353}, {"HEATVAPZ", 361}, {"HEATVAPZ_T", 362}, {"HEATVAPZ_P", 363}, {"HGLQ", 364},
  {"HNLQ", 365}, {"HGVOL", 366}, {"HNVOL", 367},
  {"B12", 381}, {"STN", 382}, {"DE", 383}, {"PINT", 384}, {"PREP", 385}, {"PATT", 386}, {"EXERGY", 387},
  {"CEXERGY", 388}, {"CSTAR", 389}, {"TMF", 390}, {"FPV", 391}, {"SUMFACT", 392}, {"RDAIR", 393},
  {"RDH2O", 394}, {"API", 395},
  {"ISETUP", 411}, {"ISETREF", 412},
  {"DTRP", 428}, {"DREF", 434}, {"HREF", 435}, {"SREF", 436}, {"ETA0", 441}, {"ETAB", 442}, {"ETAB2", 442},
  {"ETAR", 443}, {"ETAC", 444}, {"TCX0", 445}, {"TCXR", 446}, {"TCXC", 447}, {"K", 448}, {"F", 449},
  {"FC", 450}, {"CPOT", 451}, {"DADN", 452}, {"DNADN", 453},
  {"PHASE", 475}, {"VAPORFLUIDSTRING", 489}, {"LIQUIDFLUIDSTRING", 490},
});

// Shares one number series with the properties: R and M, 18 and 19, fall between G at 17 and JT at
// 20, so a new number must be free in both arrays. GETENUM sends a key of six or more characters
// with an underscore in fourth place to the reference rule instead of this array, so such a
// spelling would not be found here; ANC-TP is reached because it has a hyphen.
inline constexpr std::array kFluidInfoKeywords = std::to_array<Keyword>({
  {"R", 18}, {"M", 19}, {"NCOMP", 21},
  {"TC", 241}, {"PC", 242}, {"DC", 243}, {"TMAXT", 244}, {"PMAXT", 245}, {"DMAXT", 246}, {"TMAXP", 247},
  {"PMAXP", 248}, {"DMAXP", 249}, {"TCEST", 250}, {"PCEST", 251}, {"DCEST", 252}, {"TRED", 253},
  {"DRED", 254},
  {"TMIN", 271}, {"TMAX", 272}, {"DMAX", 273}, {"PMAX", 274},
  {"ANC-TP", 301}, {"ANC-TDL", 302}, {"ANC-TDV", 303}, {"ANC-PT", 304}, {"ANC-DT", 305}, {"MELT-TP", 306},
  {"MELT-PT", 307}, {"SUBL-TP", 308}, {"SUBL-PT", 309},
  {"HFRM", 351},
  {"TCRIT", 421}, {"PCRIT", 422}, {"DCRIT", 423}, {"TCTRUE", 424}, {"DCTRUE", 425}, {"TTRP", 426},
  {"PTRP", 427}, {"TNBP", 429}, {"REOS", 430}, {"MM", 431}, {"ACF", 432}, {"TREF", 433}, {"DIPOLE", 437},
  {"HEATCOMB", 438}, {"GWP", 439}, {"ODP", 440},
  {"X", 454}, {"XMOLE", 455}, {"XMASS", 456},
  {"CAS#", 471}, {"HASH", 472}, {"NAME", 473}, {"FDIR", 474}, {"ALTID", 476}, {"INCHI", 477},
  {"FAMILY", 478}, {"SAFETY", 479}, {"FIJMIX", 480}, {"FLDNAME", 481}, {"SYNONYM", 482}, {"CHEMFORM", 483},
  {"INCHIKEY", 484}, {"LONGNAME", 485}, {"UNNUMBER", 486}, {"REFSTATE", 487}, {"FULLCHEMFORM", 488},
});
// clang-format on

// Model kinds of the reference keywords, numbered 0..7 in this order.
inline constexpr std::array<std::string_view, 8> kReferenceKinds = {"EOS", "VIS", "TCX", "ECS",
                                                                    "STN", "DIE", "MLT", "SBL"};
// The position in kReferenceKinds is added to this base, so the eight kinds take 491 to 498, with
// "DOI_SBL" last. A ninth kind would run into the first web code.
inline constexpr int kFirstDoiCode = 491;  // "DOI_EOS"
// Works the same way and takes 499 to 506; "WEB_VIS" is 499 + 1 = 500.
inline constexpr int kFirstWebCode = 499;  // "WEB_EOS"

}  // namespace valmeko
