#pragma once
// UNITCONV: conversion of one value between two units given as free text,
// within a family of quantities named by a short type text.
#include <string>

namespace valmeko {

// value in unit hin converted to unit hout of family htype (first three
// characters, any case: "T", "P", "D", "H", "S", "W", "U"/"VIS", "K"/"TCX",
// "JT", "L", "A", "V", "M", "F", "E", "N"/"STN", "Q"); molmass [g/mol] serves
// the mass-based units. Unit texts are upper-cased and normalised ("kJ/(kg-K)"
// reads "KJ/KG/K"); pressures may carry a gauge ("_G", "GAGE") or vacuum
// ("_V", "VACM") suffix. On success herr holds the normalised output unit.
// Error 610 for an unknown unit (value returned unchanged), 611 for a result
// beyond 1e50 or below 1e-50 in magnitude (the result is still returned). A
// type that names no family returns the value unchanged without error.
double UNITCONV(double value, const std::string& htype, const std::string& hin, const std::string& hout,
                double molmass, int& ierr, std::string& herr);

}  // namespace valmeko
