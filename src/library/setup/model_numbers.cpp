/*
 * Translates three-character model codes into model numbers and records them for a component slot
 * or for the mixture.
 */
#include "library/setup/model_numbers.h"

#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {

int ModelNumber(const std::string& code) {
  const std::string c = three(code);
  if (c == "HMX") return kModelHmx;
  // Two characters decide here, so "FE1" and "FEQ" both give kModelFe.
  if (c.compare(0, 2, "FE") == 0) return kModelFe;
  if (c == "AGA") return kModelAga;
  if (c == "PR " || c == "PRT") return kModelPr;
  if (c == "PR3") return kModelPr3;
  if (c == "ECS") return kModelEcs;
  if (c == "QKB") return kModelQkb;
  if (c == "BWR") return kModelBwr;
  return 0;
}

void SETCMPMOD(int i, const std::string& code) {
  if (i < 1 || i > static_cast<int>(kComponentSlots)) return;
  LIBFLAGS.imodel[static_cast<std::size_t>(i)] = ModelNumber(code);
}

void SETMIXMOD(const std::string& code) {
  MIXMODEL.heos = code.substr(0, 3);
  LIBFLAGS.imixmodel = ModelNumber(code);
  // Choosing "AGA" leaves heosnonaga alone, so the model chosen before it stays on record.
  if (three(code) != "AGA") MIXMODEL.heosnonaga = MIXMODEL.heos;
}

}  // namespace valmeko
