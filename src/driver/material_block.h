#pragma once
// The coil-material block that closes both summaries: volumes and masses of
// tubes and fins. Each summary forms a material's line in its own units.
#include <string>

#include "coil/coil_layout.h"
#include "driver/record.h"
#include "platform/files.h"
#include "platform/fixed_text.h"

namespace condenser {

// line(label, material, volume, mass) forms one material's line.
template <class MaterialLine>
void write_material_block(platform::LineWriter& out, int k, MaterialLine line) {
  double vfin = 0.0, mfin = 0.0, vtube = 0.0, mtube = 0.0;
  std::string finmat, tubemat;
  COILMASS(k, vfin, mfin, vtube, mtube, finmat, tubemat);
  out.write_line(" ");
  out.write_line(Record().x(2).a("----------------------------------------").a("-----------------------------------"));
  out.write_line("  QUANTITY OF HEAT EXCHANGER MATERIAL (volume and mass)");
  out.write_line(line(Record().x(1).a(" Tubes & return bends, "), tubemat, vtube, mtube));
  out.write_line(line(Record().x(1).a(" Fins,").x(17), finmat, vfin, mfin));
  if (platform::same_text(tubemat, "custom") || platform::same_text(finmat, "custom")) {
    out.write_line(Record().x(1).a(" Mass calculation for the custom material is not").a(" available because of unknown"));
    out.write_line("  density.");
  }
}

}  // namespace condenser
