#pragma once
// Effectiveness-NTU relations of one tube piece.

namespace condenser {

// Stream 1 (capacity C1 = CP1 W1) is the mixed stream, the refrigerant;
// stream 2 (C2 = A3 A5) the unmixed air. IARR 2: cross flow, one stream mixed;
// 3: cross flow, both mixed; 1 and any other: stream 1 at constant
// temperature. UA in kW/K; returns the smaller capacity rate CMIN and the
// effectiveness EFF. A stream without capacity (no air flow) gives CMIN = 0
// and EFF = 1; UA = 0 gives EFF = 0.
void EPSNTU(int IARR, double CP1, double A3, double W1, double A5, double UA, double& CMIN, double& EFF);

}  // namespace condenser
