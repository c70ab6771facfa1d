#pragma once
// Steps shared by the circuit set-up and the flow balancing: the branch split
// rule and the propagation of split shares from the outlets upstream.
#include "coil/circuit.h"

namespace condenser::circuit_walks {

// Number of tubes 1..ntube of slot k whose refrigerant flows into tube d.
int inflow_count(int k, int ntube, int d);

// True when tube is a tube number of slot k (1..NTUBE).
bool is_tube(int k, int tube);

// True when two or more tubes flow into tube (its second upstream link is set).
bool is_merge(int k, int tube);

// Position of merge tube in MRGTUB of slot k (1..NMRG), 0 when absent.
int merge_position(int k, int tube);

// The split rule of FRACT2 for 1..kMaxBranches branches: FR(1..50) cleared,
// then the shares of branches 1..n.
void split_shares(int n, const BranchList& dp, BranchList& fr);

// True when the n branch measures can be split: all finite, non-zero and of
// one sign (a measure of 0 would make a share ratio 0/0 or x/0).
bool measures_usable(int n, const BranchList& dp);

// Multiplies the split shares along every path from each outlet upstream, so
// that every tube on a circuit ends with its share of the coil flow.
void propagate_upstream(int k);

}  // namespace condenser::circuit_walks
