#pragma once
// Effectiveness-NTU relations of one tube piece.

namespace condenser {

// EPSNTU's flow arrangements IARR (any other value is kConstantTemperature).
inline constexpr int kConstantTemperature = 1;  // stream 1 at constant temperature
inline constexpr int kCrossFlowOneMixed = 2;    // cross flow, stream 1 mixed
inline constexpr int kCrossFlowBothMixed = 3;   // cross flow, both streams mixed

// Stream 1 (capacity C1 = CP1 W1) is the mixed stream, the refrigerant;
// stream 2 (C2 = A3 A5) the unmixed air. UA in kW/K; returns the smaller capacity rate CMIN and the
// effectiveness EFF. A stream without capacity (no air flow) gives CMIN = 0
// and EFF = 1; UA = 0 gives EFF = 0.
void EPSNTU(int IARR, double CP1, double A3, double W1, double A5, double UA, double& CMIN, double& EFF);

}  // namespace condenser
