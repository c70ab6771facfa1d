#pragma once
// Refrigerant circuits of a coil: the connection check, the circuit set-up
// CIRINI (inlets, merges, outlets, rows, upstream links, first flow shares) and
// the branch split rule FRACT2.
#include <string>

#include "platform/one_based.h"
#include "sim_services/coil_limits.h"

namespace condenser {

// One value per parallel branch of a split (branches 1..50).
using BranchList = platform::OneBased<double, kMaxBranches>;

// Codes of CHKCONN.
enum ConnCheck : int {
  kConnOk = 0,
  kConnTubeCount = 1,      // a negative row count or more than kMaxTubes tubes
  kConnBadValue = 2,       // a CONN value that is not 0, 999 or a tube of the coil
  kConnIntoUnused = 3,     // a tube flows into a position marked 999
  kConnInflows = 4,        // more than kMaxBranches tubes flow into one tube
  kConnInlets = 5,         // more than kMaxInlets circuit inlets
  kConnMerges = 6,         // more than kMaxMerges merge tubes
  kConnOutlets = 7,        // more than kMaxOutlets outlet tubes
  kConnCycle = 8,          // a closed loop of connections
  kConnNoCircuit = 9,      // no tube carries refrigerant
  kConnRepeat = 10,        // repeat count below 1
};

// Checks the tube counts NTROW, the connection table CONN and the repeat count
// NREP of coil slot icoil against the circuit capacities: every CONN value of
// tubes 1..NTUBE is 0, 999 or a tube of the coil; no tube flows into an unused
// position; no closed loop; at most 50 tubes into one tube, 100 inlets, 50
// merges, 50 outlets. On a violation ierr is one of the ConnCheck codes, ibad
// the tube concerned (0 when none) and herr a message naming it. Writes nothing
// else; the coil-description reader calls it to name its file and line.
void CHKCONN(int icoil, int& ibad, int& ierr, std::string& herr);

// Sets up the circuits of coil slot icoil from NTROW, CONN and NREP of COILGEO:
// rewrites NROW and NTUBE and every field of CIRCUIT. A connection table that
// fails CHKCONN throws CaseFailure with CHKCONN's message.
void CIRINI(int icoil);

// Variant of CIRINI that also makes an unused position (999) into which no
// tube flows a circuit inlet (of a circuit without tubes). Nothing calls it.
void CIRFLO(int icoil);

// Splits a flow among NSPLIT parallel branches whose pressure drop grows with
// the 1.75th power of their flow: DP the branch measures (any common unit and
// sign), FR the shares (all 50 cleared), DPEQ the harmonic combination of the
// measures. More than 50 branches: a console message and nothing changed.
void FRACT2(int NSPLIT, const BranchList& DP, BranchList& FR, double& DPEQ);

// Clear two 20 x 20 arrays / one number. Nothing in the program calls them.
void ZERO2A(int N, platform::OneBased2<double, 20, 20>& A, platform::OneBased2<double, 20, 20>& B);
void ZERO1(double A, double B, double& X);

}  // namespace condenser
