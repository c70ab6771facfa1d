#pragma once
// Assignment of the stored HMX.BNC pairs to the pairs of the current mixture,
// and the estimation of pairs that the file does not hold.
#include <string>

namespace valmeko {

// Resets the working pair tables of the current components (codes "i=j",
// parameters 1, 1, 1, 1, 0, 0, critical-line, surface-tension, transport and
// Peng-Robinson values 0, departure cache cleared) and sets every pair source
// to mixfile.
void ResetPairTables(const std::string& mixfile);

// The steps of SETHMX after loading: look-up of every pair, estimates,
// Peng-Robinson kij, Lennard-Jones rewrite, component flags, the ammonia-water
// check and the combined constants. ierr/herr keep any warning already set.
void AssignMixturePairs(int& ierr, std::string& herr);

// k <= 0: looks up every pair of the current mixture in BNCSTORE. k > 0: assigns
// stored pair k to (i, j) directly.
void ASGBNC(int i, int j, int k, int& ierr, std::string& herr);

// Estimate of the reducing parameters of pair (i, j), i < j, pair number p:
// warning -117 (sub-code 10), or error 117 (sub-code 1: excluded fluid; 2:
// estimate outside the model's range), recorded as the pending message.
void ESTBNC(int i, int j, int p, int& ierr, std::string& herr);

// Selects the departure model of pair (i, j) by its code: model index, term
// counts and term table (model 0 and no terms when no model has the code).
void SelectDepartureModel(int i, int j);

}  // namespace valmeko
