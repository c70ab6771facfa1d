#pragma once
// Fixed capacities of the coil model. Every routine that fills the coil blocks
// from input (the coil-description reader, the connection check) checks its
// counts against these before writing.

namespace condenser {

inline constexpr int kCoilSlots = 2;          // coil slots 1 and 2; this program uses slot 2
inline constexpr int kMaxTubes = 130;         // tube positions of one coil
inline constexpr int kMaxRows = 5;            // tube rows, row 1 meets the air first
inline constexpr int kMaxBranches = 50;       // parallel branches of one split (tubes into one merge, outlets)
inline constexpr int kMaxInlets = 100;        // circuit inlet tubes
inline constexpr int kMaxMerges = 50;         // merge tubes
inline constexpr int kMaxOutlets = 50;        // coil outlet tubes
inline constexpr int kMaxNewtonCircuits = 50; // circuits the secant-Newton flow balance can treat
inline constexpr int kMaxProfilePoints = 18;  // air-velocity profile points: 16 given, 2 added by the reader
inline constexpr int kHtcComponents = 5;      // components handed to the tube-side correlations

// Values of the tube-connection table CONN besides tube numbers.
inline constexpr int kOutletHeader = 0;  // the tube discharges into the coil outlet header
inline constexpr int kUnusedTube = 999;  // a tube position that carries no refrigerant

}  // namespace condenser
