#pragma once
// Setting and querying the pair parameters of the current mixture. Parameters
// are exchanged in the order in which the pair was fitted (the order of its
// header in HMX.BNC).
#include <string>

#include "library/mixture/mixture_stores.h"

namespace valmeko {

using ParameterNames = platform::OneBased<std::string, kPairValues>;

// Replaces the parameters (and, for a new code, the departure model) of pair
// (i, j); modelcode "RST" restores every pair from the loaded file. Errors 902
// (pure fluid), 903 (i = j or beyond nc), 904 (not the fitted order).
void SETKTV(int i, int j, const std::string& modelcode, const PairValues& params, const std::string& mixfile,
            int& ierr, std::string& herr);

// Parameters of pair (i, j) in fitted order, with their source file, names,
// reference text and the departure model's description. Error 301 recorded
// (not returned) when the pair has no departure model.
void GETKTV(int i, int j, std::string& modelcode, PairValues& params, std::string& mixfile, ParameterNames& names,
            std::string& reftext, std::string& description);

// Default parameters, names and description of the departure model with the code.
void GETFIJ(const std::string& modelcode, PairValues& params, ParameterNames& names, std::string& description);

// Hash numbers of components i and j, and fitted = 1 when (i, j) is the fitted order.
void BNCNAM(int i, int j, std::string& hash1, std::string& hash2, int& fitted, int& ierr, std::string& herr);

}  // namespace valmeko
