#pragma once
// The reading half of the driver's start: operating conditions
// ("hx\VESK.OPC"), run options ("hx\cdset.txt") and the diagnostic level
// ("diag\manage.txt").
#include <string>

namespace condenser {

// Reads the operating conditions into OPCOND and converts them: air inlet
// temperature to K, the mass flow of all slabs (kg/h) to that of one slab
// (kg/s) with NSECT of slot 2 (so RDHXF must have run). A missing file, a
// line that cannot be read, a file that ends early, a mode other than 11 or
// 12, a subcooling flag other than 0 or 1, a value outside its field's range
// (air from -100 C to 200 C and above 0 up to 5000 kPa, where the moist-air
// correlations hold; relative humidity 0 to 1; inlet pressure and mass flow
// above 0; superheat and target subcooling 0 or above; nothing non-finite) or
// an air state without a humidity ratio is reported on the console, naming
// the file, line, field and value, and stops the run.
void read_operating_conditions(const std::string& fname);

// Reads COILOPT of slot 2 from the run-option file; values that are missing or
// cannot be read take their defaults (ICORR kCorrShah, IAIRC 0, NSEG 1, IOPT4
// 0). An ICORR outside kCorrTraviss..kCorrFlowPattern becomes kCorrShah with a
// note in the diagnostic file; NSEG is limited to 1..kMaxSegments.
void read_run_options(const std::string& fname);

// Sets IDIAG of COILGEO from the diagnostic-switch file (0 without it); level
// 1 creates the subcooling trace file "diag\diag82.txt" anew and keeps it open.
void read_diagnostic_level(const std::string& fname);

// The reading steps of the driver's start, in order: the coil description
// "hx\vesk.DAT" into slot 2, the operating conditions "hx\VESK.OPC", the run
// options "hx\cdset.txt" and the diagnostic level "diag\manage.txt".
void read_run_inputs();

}  // namespace condenser
