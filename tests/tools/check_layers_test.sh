#!/bin/sh
# tools/check_layers on the project's tree (it passes) and on small trees that
# each hold one fault: an include of a higher layer in angle brackets and by a
# relative quoted name, an include of a library header from above props (by
# name, in angle brackets, by a relative name), a folder of src/ and one of
# src/library/ in no layer,
# a source file directly in src/, a forward declaration of a higher
# layer's routine or shared block, and quoted includes out of order. Each fault alone fails the check with a line naming it; a
# tree with none passes, with the same names used in the ways that are allowed.
#   check_layers_test.sh SOURCE_DIR
top=${1:?usage: check_layers_test.sh SOURCE_DIR}
check="$top/tools/check_layers"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
failed=0

# A clean tree: a coil routine, a library service that the coil and the driver
# reach through props/access, and lower layers that use the names without
# reaching up (a namesake declared and defined in its own layer, a system
# header in angle brackets, an include in a comment).
clean() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/platform" "$work/tree/src/library/services" "$work/tree/src/library/flash" \
    "$work/tree/src/props/access" "$work/tree/src/coil" "$work/tree/src/driver"
  cat >"$work/tree/src/coil/coil_solver.h" <<'EOF'
#pragma once
namespace sim {
void HXCOIL(int ICOIL, double& TOUT);
}  // namespace sim
EOF
  cat >"$work/tree/src/coil/coil_solver.cpp" <<'EOF'
#include "coil/coil_solver.h"

#include <cmath>

#include "props/access/library_errors.h"

namespace sim {

// A routine whose parameter list runs over two lines.
void HXCOIL(int ICOIL,
            double& TOUT) {
  TOUT = std::sqrt(ICOIL);
}

}  // namespace sim
EOF
  cat >"$work/tree/src/library/services/errors.h" <<'EOF'
#pragma once
#include <string>
namespace valmeko {
struct ErrCmn { int ierr = 0; };
extern thread_local constinit ErrCmn ERRCMN;
void ERRSET(int ierr, std::string& herr);
// void HXCOIL(int ICOIL, double& TOUT);  a comment, not a declaration
}  // namespace valmeko
EOF
  cat >"$work/tree/src/props/access/library_errors.h" <<'EOF'
#pragma once
#include "library/services/errors.h"
#include <library/services/errors.h>
namespace sim {
using valmeko::ERRSET;
}  // namespace sim
EOF
  cat >"$work/tree/src/library/services/errors.cpp" <<'EOF'
#include "library/services/errors.h"
namespace valmeko {
thread_local constinit ErrCmn ERRCMN;
void ERRSET(int ierr, std::string& herr) { herr = std::to_string(ierr); }
}  // namespace valmeko
EOF
  cat >"$work/tree/src/library/flash/flash.cpp" <<'EOF'
#include <library/services/errors.h>
#include "../services/errors.h"
#include <sys/types.h>
/* #include "coil/coil_solver.h" */
namespace valmeko {
void TPFLSH(double T);
const char* kNote = "void HXCOIL(int ICOIL, double& TOUT);";
void TPFLSH(double T) { (void)T; }
}  // namespace valmeko
EOF
  cat >"$work/tree/src/driver/main.cpp" <<'EOF'
#include <coil/coil_solver.h>
#include "props/access/../access/library_errors.h"
int main() {
  double t = 0.0;
  sim::HXCOIL(1, t);
  return 0;
}
EOF
}

. "$(dirname "$0")/expect_check.sh"

what="the project's tree"
"$check" "$top" >"$work/out" 2>&1 || { echo "FAIL ($what)"; cat "$work/out"; failed=1; }

what="a clean tree"
clean
expect 0 ""

what="an angle-bracket include of a higher layer"
clean
printf '#include <coil/coil_solver.h>\n' >"$work/tree/src/library/services/flags.h"
expect 1 "src/library/services/flags.h:1: #include <coil/coil_solver.h>    (library/services includes coil)"

what="a relative quoted include of a higher layer"
clean
printf '#include <string>\n#include "../../coil/coil_solver.h"\n' >"$work/tree/src/library/flash/tp.cpp"
expect 1 "src/library/flash/tp.cpp:2: #include \"../../coil/coil_solver.h\"    (library/* includes coil)"

what="a quoted include of a higher layer"
clean
printf '#include "driver/main.h"\n' >"$work/tree/src/coil/circuit.h"
: >"$work/tree/src/driver/main.h"
expect 1 "src/coil/circuit.h:1: #include \"driver/main.h\"    (coil includes driver)"

what="a library header included from above props"
clean
printf '#include <cmath>\n#include "library/services/errors.h"\n' >"$work/tree/src/coil/circuit.cpp"
expect 1 "src/coil/circuit.cpp:2: #include \"library/services/errors.h\"    (coil reaches the library past props/access)"

what="a library header in angle brackets from above props"
clean
mkdir -p "$work/tree/src/correlations"
printf '#include <library/flash/../services/errors.h>\n' >"$work/tree/src/correlations/friction.cpp"
expect 1 "src/correlations/friction.cpp:1: #include <library/flash/../services/errors.h>    (correlations reaches the library past props/access)"

what="a library header by a relative name from above props"
clean
printf '#include "../library/services/errors.h"\n' >"$work/tree/src/driver/report.cpp"
expect 1 "src/driver/report.cpp:1: #include \"../library/services/errors.h\"    (driver reaches the library past props/access)"

what="quoted includes out of order"
clean
printf '#include "library/flash/tp.h"\n#include "library/eos/pressure.h"\n#include "library/services/errors.h"\n#include "library/flash/flash.h"\n\n#include "library/eos/cubic.h"\n' \
  >"$work/tree/src/library/flash/tp.cpp"
expect 1 "src/library/flash/tp.cpp:4: #include \"library/flash/flash.h\"    (after \"library/services/errors.h\": keep the quoted includes sorted)"
if grep -q "tp.cpp:[26]:" "$work/out"; then
  echo "FAIL ($what): the own header or a new run of includes reported"; cat "$work/out"; failed=1
fi

what="a folder of src/ in no layer"
clean
mkdir -p "$work/tree/src/gui/widgets"
: >"$work/tree/src/gui/widgets/window.cpp"
expect 1 "src/gui/: a folder in no layer"

what="a folder of src/library/ in no layer"
clean
mkdir -p "$work/tree/src/library/tables"
: >"$work/tree/src/library/tables/table.h"
expect 1 "src/library/tables/: a folder in no layer"

what="a source file directly in src/"
clean
: >"$work/tree/src/loose.cpp"
expect 1 "src/loose.cpp: a source file in no layer"

what="a forward declaration of a higher layer's routine"
clean
cat >"$work/tree/src/platform/console.cpp" <<'EOF'
namespace sim {
void HXCOIL(int ICOIL,
            double& TOUT);
}  // namespace sim
void pause_for_coil() {
  double t = 0.0;
  sim::HXCOIL(1, t);
}
EOF
expect 1 "src/platform/console.cpp:2: declares HXCOIL, a routine defined only in a higher layer (coil: src/coil/coil_solver.cpp)"

what="a forward declaration of a higher layer's shared block"
clean
cat >"$work/tree/src/coil/coil_blocks.cpp" <<'EOF'
namespace sim {
struct CoilBlock { int tubes = 0; };
thread_local constinit CoilBlock COILBLK;
}  // namespace sim
EOF
cat >"$work/tree/src/library/flash/peek.cpp" <<'EOF'
namespace sim {
struct CoilBlock { int tubes = 0; };
extern thread_local constinit CoilBlock COILBLK;
}  // namespace sim
int tubes() { return sim::COILBLK.tubes; }
EOF
expect 1 "src/library/flash/peek.cpp:3: declares COILBLK, a shared block defined only in a higher layer (coil: src/coil/coil_blocks.cpp)"

what="a tree without src/"
mkdir -p "$work/empty"
"$check" "$work/empty" >"$work/out" 2>&1
[ $? = 2 ] || { echo "FAIL ($what): exit status is not 2"; failed=1; }

exit $failed
