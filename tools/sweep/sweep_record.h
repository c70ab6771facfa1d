#pragma once
// The record of a consistency sweep: one line per flash call with the state
// it returned, in full precision, so that two builds' records of the same
// grid can be compared call by call (tools/compare_builds).
//
// A line holds, separated by single spaces:
//   fluid seed routine kr a b ierr T P D Dl Dv q h s n x1..xn y1..yn
// seed is the index of the seed state the call belongs to in the fluid's grid,
// kr the root flag (THFLSH), a and b the inputs in the routine's order, n the
// number of components of a blend (0 for a pure fluid, then no x and y).
// Numbers have 17 significant digits, so each reads back to the same double.
// Lines starting with '#' are comments.
#include <string>

#include "sweep_checks.h"

namespace sweep {

// The comment line naming the fields, written first.
std::string record_header();

// The line of one call of the fluid set up now (its component count is read
// from the set-up), without a line end.
std::string record_line(const std::string& fluid, long seed, const FlashCall& call);

}  // namespace sweep
