// The reverse-Polish equation store, its coefficient rows and registers.
#include "library/eos/reverse_polish.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

thread_local constinit RpnStore RPNSTORE;
thread_local constinit RpnCoef RPNCOEF;
thread_local constinit RpnRegisters RPNREGISTERS;

// The coefficient rows stay: they are overwritten as their row numbers are read again.
void EmptyReversePolishStore() {
  // Field by field: a whole new store would be built on the stack first.
  for (auto& component : RPNSTORE.set) {
    for (RpnSet& set : component) {
      set.ncommands = 0;
      set.first_row = 0;
      set.opcode.fill(0);
      set.count.fill(0);
    }
  }
  RPNSTORE.rows_used = 0;
}

}  // namespace valmeko
