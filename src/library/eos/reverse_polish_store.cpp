// The reverse-Polish equation store, its coefficient rows and registers.
#include "library/eos/reverse_polish.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

thread_local constinit platform::LazyBlock<RpnStore> RPNSTORE;
thread_local constinit platform::LazyBlock<RpnCoef> RPNCOEF;
thread_local constinit RpnRegisters RPNREGISTERS;

// The coefficient rows stay: they are overwritten as their row numbers are read again.
void EmptyReversePolishStore() {
  RpnStore* store = RPNSTORE.used();
  if (store == nullptr) return;
  // Field by field: a whole new store would be built on the stack first.
  for (auto& component : store->set) {
    for (RpnSet& set : component) {
      set.ncommands = 0;
      set.first_row = 0;
      set.opcode.fill(0);
      set.count.fill(0);
    }
  }
  store->rows_used = 0;
}

}  // namespace valmeko
