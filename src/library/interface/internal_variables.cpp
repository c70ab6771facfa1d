/*
 * PASSCMN reads or writes one of the library's internal variables by name. It normalises the name,
 * checks the component numbers and wraps the caller's arguments in an Access, which a handler from
 * the name table uses to copy in either direction. Names not in the table are tried as composition
 * derivatives, and after that they are an error. Values go into the shared blocks without a check
 * of their size or meaning, and a set ends with a cache reset so that later results use them.
 */
#include "library/interface/internal_variables.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

#include "library/eos/cp0_params.h"
#include "library/eos/feq_terms.h"
#include "library/eos/peng_robinson.h"
#include "library/mixture/mixture_stores.h"
#include "library/properties/composition_derivatives.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr int kMaxSlot = static_cast<int>(kComponentSlots);
constexpr int kMaxComponent = static_cast<int>(kMaxComponents);

// Bundles the caller's arguments for one call. The value members refer to the caller's own
// variables, so a handler's write is the returned result, and an Access must not outlive the call.
// PASSCMN checks k and j before a handler from the table uses them as indexes.
struct Access {
  bool set;
  std::size_t k;  // component
  std::size_t j;  // second component ("fprkij")
  std::string& hvalue;
  int& ivalue;
  double& dvalue;
  std::span<double> avalue;
};

// A set keeps at most 255 characters and drops trailing blanks, so a blank text is stored as
// empty; a get returns the stored text unchanged.
void text(Access& a, std::string& var) {
  if (a.set) {
    var = std::string(platform::trim_right(a.hvalue.substr(0, platform::kLen255)));
  } else {
    a.hvalue = var;
  }
}
// The number is stored without a range check, so code that uses a count as a loop limit must cap
// it, as feq_count and cp0_count do.
void integer(Access& a, std::int32_t& var) {
  if (a.set) {
    var = a.ivalue;
  } else {
    a.ivalue = var;
  }
}
// Any non-zero number sets the flag, and it reads back as 1: a 5 passed in returns as 1.
void flag(Access& a, bool& var) {
  if (a.set) {
    var = a.ivalue != 0;
  } else {
    a.ivalue = var ? 1 : 0;
  }
}
void real(Access& a, double& var) {
  if (a.set) {
    var = a.dvalue;
  } else {
    a.dvalue = var;
  }
}
// The first n elements of a one-based row.
template <class Row>
void array(Access& a, Row& row, int n) {
  // The copy stops at the smallest of n, the row without its unused element 0, and the caller's
  // span. With 20 terms and a span of 5, five values move, from row[1] to row[5]. A negative n
  // copies nothing, and elements past the count keep their old values on both sides.
  const std::size_t count = std::min({static_cast<std::size_t>(std::max(n, 0)), row.size() - 1, a.avalue.size()});
  for (std::size_t i = 0; i < count; ++i) {
    if (a.set) {
      row[i + 1] = a.avalue[i];
    } else {
      a.avalue[i] = row[i + 1];
    }
  }
}

using Handler = void (*)(Access&);

void mixture_model(Access& a) {
  if (!a.set) {
    a.hvalue = MIXMODEL.heos;
    return;
  }
  // ModelNumber gets the three-character code, while the stored name has its trailing blanks
  // removed.
  const std::string code = platform::fixed(a.hvalue, 3);
  MIXMODEL.heos = std::string(platform::trim_right(code));
  LIBFLAGS.imixmodel = ModelNumber(code);
  // The last model other than AGA is remembered separately, so setting AGA does not overwrite it.
  if (code != "AGA") MIXMODEL.heosnonaga = MIXMODEL.heos;
}

// A get reads only prkij2, which can differ from fprkij after FLAGS "KIJ ZERO". A set writes both
// stores, so the new pair takes effect at once and also survives a later return to the file
// values.
void pair_values(Access& a) {
  auto& set = PRKIJS->prkij2[a.k][a.j];
  if (!a.set) {
    array(a, set, static_cast<int>(kPrPairValues));
    return;
  }
  array(a, set, static_cast<int>(kPrPairValues));
  // The whole row is mirrored, including values that a short avalue did not supply, so [k][j] and
  // [j][k] stay equal.
  PRKIJS->prkij2[a.j][a.k] = set;
  PRKIJS->fprkij[a.k][a.j] = set;
  PRKIJS->fprkij[a.j][a.k] = set;
}

// Read only: the result is 1 when the two read flags add up to at least 2. With just one of them
// at 1 it stays at the 0 that PASSCMN stored beforehand.
void mixture_file_loaded(Access& a) {
  if (!a.set && LIBFLAGS.bncread + LIBFLAGS.mxmread >= 2) a.ivalue = 1;
}

void mixture_type(Access& a) {
  // Kept by the saturation layer; a value set would not outlast the reset that ends the call.
  if (!a.set) a.ivalue = EnvelopeMixtureType();
}

// The stored count can be set freely through "nfeqterms" or "ntermf", so it is capped at the table
// size before it limits a copy.
int feq_count(const Access& a) { return std::min(FEQTERMS->nfeqterms[a.k], static_cast<std::int32_t>(kMaxEosTerms)); }
// Polynomial and exponential terms share the same coefficient rows, so the length is the sum of
// both counts, capped for the same reason.
int cp0_count(const Access& a) {
  return std::min(CP0PARMS.ncp0poly[a.k] + CP0PARMS.ncp0exp[a.k], static_cast<std::int32_t>(kMaxIdealGasTerms));
}

// The lambda captures nothing, which lets it convert to the plain function pointer Handler. The
// body must refer to its argument as a, and a comma outside parentheses would split the macro
// argument.
#define VARIABLE(body) [](Access & a) { body; }

// The table is built on the first call and then kept. Its keys must be lower case, because name_of
// lowers the caller's name before the search. Several names may lead to one variable: "tz",
// "t0feq" and "tzred" all reach REDPARS.tzred, so setting one changes what the others return.
const std::map<std::string_view, Handler>& variables() {
  static const std::map<std::string_view, Handler> table = {
      {"hinpnme", VARIABLE(text(a, FLDTEXT.hinpnme[a.k]))},
      {"hpath", VARIABLE(text(a, FLDTEXT.hpath))},
      {"heos", VARIABLE(mixture_model(a))},
      {"ntermf", VARIABLE(integer(a, FEQTERMS->nfeqterms[a.k]))},
      {"nfeqterms", VARIABLE(integer(a, FEQTERMS->nfeqterms[a.k]))},
      {"ncrt", VARIABLE(integer(a, FEQTERMS->nfeqcrt[a.k]))},
      {"nfeqcrt", VARIABLE(integer(a, FEQTERMS->nfeqcrt[a.k]))},
      {"ncp0poly", VARIABLE(integer(a, CP0PARMS.ncp0poly[a.k]))},
      {"ncp0exp", VARIABLE(integer(a, CP0PARMS.ncp0exp[a.k]))},
      {"ifluidid", VARIABLE(integer(a, FLDCONST.ifluidid[a.k]))},
      {"mixtyp", VARIABLE(mixture_type(a))},
      {"ihmxbnc", VARIABLE(mixture_file_loaded(a))},
      {"lcache1", VARIABLE(flag(a, LIBFLAGS.lcache1))},
      {"lcache2", VARIABLE(flag(a, LIBFLAGS.lcache2))},
      {"lerrswt", VARIABLE(flag(a, LIBFLAGS.lerrswt))},
      {"tcrit", VARIABLE(real(a, FLDCONST.tcrit[a.k]))},
      {"tcfeq", VARIABLE(real(a, FLDCONST.tcrit[a.k]))},
      {"pcrit", VARIABLE(real(a, FLDCONST.pcrit[a.k]))},
      {"pcfeq", VARIABLE(real(a, FLDCONST.pcrit[a.k]))},
      {"dcrit", VARIABLE(real(a, FLDCONST.dcrit[a.k]))},
      {"rhocfeq", VARIABLE(real(a, FLDCONST.dcrit[a.k]))},
      {"rhocpr", VARIABLE(real(a, FLDCONST.dcrit[a.k]))},
      {"ttpn", VARIABLE(real(a, FLDCONST.ttpn[a.k]))},
      {"ptpn", VARIABLE(real(a, FLDCONST.ptpn[a.k]))},
      {"dtpn", VARIABLE(real(a, FLDCONST.dtpn[a.k]))},
      {"dtpv", VARIABLE(real(a, FLDCONST.dtpv[a.k]))},
      {"tnbp", VARIABLE(real(a, FLDCONST.tnbp[a.k]))},
      {"wmas", VARIABLE(real(a, FLDCONST.wmas[a.k]))},
      {"tmeos", VARIABLE(real(a, FLDCONST.tmeos[a.k]))},
      {"txeos", VARIABLE(real(a, FLDCONST.txeos[a.k]))},
      {"peos", VARIABLE(real(a, FLDCONST.peos[a.k]))},
      {"pxeos", VARIABLE(real(a, FLDCONST.peos[a.k]))},
      {"deos", VARIABLE(real(a, FLDCONST.deos[a.k]))},
      {"dxeos", VARIABLE(real(a, FLDCONST.deos[a.k]))},
      {"accen", VARIABLE(real(a, FLDCONST.accen[a.k]))},
      {"dipole", VARIABLE(real(a, FLDCONST.dipole[a.k]))},
      {"reos", VARIABLE(real(a, FLDCONST.reos[a.k]))},
      {"tzred", VARIABLE(real(a, REDPARS.tzred[a.k]))},
      {"t0feq", VARIABLE(real(a, REDPARS.tzred[a.k]))},
      {"tz", VARIABLE(real(a, REDPARS.tzred[a.k]))},
      {"dzfeq", VARIABLE(real(a, REDPARS.rhoz[a.k]))},
      {"d0feq", VARIABLE(real(a, REDPARS.rhoz[a.k]))},
      {"rho0feq", VARIABLE(real(a, REDPARS.rhoz[a.k]))},
      {"dz", VARIABLE(real(a, REDPARS.rhoz[a.k]))},
      {"rhoz", VARIABLE(real(a, REDPARS.rhoz[a.k]))},
      {"tcpr", VARIABLE(real(a, PRCONST.tcpr[a.k]))},
      {"pcpr", VARIABLE(real(a, PRCONST.pcpr[a.k]))},
      {"acnpr", VARIABLE(real(a, PRCONST.acnpr[a.k]))},
      {"tredcp0", VARIABLE(real(a, CP0PARMS.tredcp0[a.k]))},
      {"credcp0", VARIABLE(real(a, CP0PARMS.credCp0[a.k]))},
      {"rxgas", VARIABLE(real(a, GASCONST.rxgas))},
      {"r", VARIABLE(real(a, GASCONST.rxgas))},
      {"afeq", VARIABLE(array(a, FEQTERMS->afeq[a.k], feq_count(a)))},
      {"tifeq", VARIABLE(array(a, FEQTERMS->tifeq[a.k], feq_count(a)))},
      {"difeq", VARIABLE(array(a, FEQTERMS->difeq[a.k], feq_count(a)))},
      {"dlifeq", VARIABLE(array(a, FEQTERMS->dlifeq[a.k], feq_count(a)))},
      {"alphafeq", VARIABLE(array(a, FEQTERMS->alphafeq[a.k], feq_count(a)))},
      {"betafeq", VARIABLE(array(a, FEQTERMS->betafeq[a.k], feq_count(a)))},
      {"gammafeq", VARIABLE(array(a, FEQTERMS->gammafeq[a.k], feq_count(a)))},
      {"deltafeq", VARIABLE(array(a, FEQTERMS->deltafeq[a.k], feq_count(a)))},
      {"acp0", VARIABLE(array(a, CP0PARMS.acp0[a.k], cp0_count(a)))},
      {"ticp0", VARIABLE(array(a, CP0PARMS.ticp0[a.k], cp0_count(a)))},
      {"prcoef", VARIABLE(array(a, PRCONST.prcoef[a.k], static_cast<int>(kPrCoefficients)))},
      {"fprkij", VARIABLE(pair_values(a))},
  };
  return table;
}
#undef VARIABLE

// Vectors and matrix rows of the composition derivatives.
bool composition_derivative(std::string_view name, Access& a) {
  // Unlike the variable table, these maps are rebuilt on each call, with addresses of the members
  // of MIXDERIV.
  MixDeriv& m = MIXDERIV;
  const std::map<std::string_view, MixVector*> vectors = {
      {"daddn", &m.daddn},         {"d2adbn", &m.d2adbn},     {"d2addn", &m.d2addn},   {"d2adtn", &m.d2adtn},
      {"daddx", &m.daddx},         {"daddxitv", &m.daddxitv}, {"dadtx", &m.dadtx},     {"dadxi", &m.dadxi},
      {"dadxitv", &m.dadxitv},     {"dddn", &m.dddn},         {"dlnfinidt", &m.dlnfinidt},
      {"dlnfinidv", &m.dlnfinidv}, {"dmurdt", &m.dmurdt},     {"dpdn", &m.dpdn},       {"dpdxi", &m.dpdxi},
      {"dphidp", &m.dphidp},       {"dphidt", &m.dphidt},     {"dtdn", &m.dtdn},       {"dvdn", &m.dvdn},
      {"xlnfi", &m.xlnfi}};
  const std::map<std::string_view, MixMatrix*> matrices = {
      {"d2adnn", &m.d2adnn}, {"d2adxn", &m.d2adxn},         {"d2adxntv", &m.d2adxntv}, {"dadxij", &m.dadxij},
      {"dlnphiidxj", &m.dlnphiidxj}, {"ddrdxn", &m.ddrdxn}, {"dtrdxn", &m.dtrdxn},     {"dphidxj", &m.dphidxj},
      {"dphidnj", &m.dphidnj}};
  if (const auto v = vectors.find(name); v != vectors.end()) {
    // A vector ignores icomp. The length is the component maximum rather than the loaded count, so
    // a long span also receives the slots beyond the loaded components.
    array(a, *v->second, kMaxComponent);
    return true;
  }
  if (const auto r = matrices.find(name); r != matrices.end()) {
    // One call moves one row, the one chosen by icomp; a full matrix takes a call for each
    // component.
    array(a, (*r->second)[a.k], kMaxComponent);
    return true;
  }
  return false;
}

std::string name_of(const std::string& hname) {
  std::string name(platform::before_nul(hname));
  if (name.size() > platform::kLen255) name.resize(platform::kLen255);
  // The name ends at its first blank, so "tcrit abc" is read as "tcrit", and a leading blank
  // leaves an empty name that matches nothing.
  name = name.substr(0, name.find(' '));
  return platform::to_lower(name);
}

}  // namespace

void PASSCMN(const std::string& hname, int iset, int icomp, int jcomp, std::string& hvalue, int& ivalue,
             double& dvalue, std::span<double> avalue, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const bool set = iset == 1;
  // On a get, the scalar outputs are cleared so that those the handler does not fill hold no old
  // value; avalue is left as it is. On a set they are inputs and must stay untouched.
  if (!set) {
    hvalue.clear();
    ivalue = 0;
    dvalue = 0.0;
  }
  const std::string name = name_of(hname);
  // Negative numbers would reach outside the tables: they are out of range too.
  if (std::abs(icomp) > kMaxSlot || icomp < 0) {
    ERRSET(kComponentCountOutOfBounds, 0, "PASSCMN", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  Access a{set, static_cast<std::size_t>(icomp), 0, hvalue, ivalue, dvalue, avalue};
  // "hdir" is tested before the tighter limit because its table covers all component slots; jcomp
  // plays no part in it.
  if (name == "hdir") {
    text(a, FLDTEXT.hdir[a.k]);
  } else if (icomp > kMaxComponent || jcomp > kMaxComponent || jcomp < 0) {
    ERRSET(kComponentCountOutOfBounds, 0, "PASSCMN", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  } else {
    // Zero passes the checks for both numbers, so variables that belong to no component, such as
    // "hpath", can be reached with 0.
    a.j = static_cast<std::size_t>(jcomp);
    const auto& table = variables();
    if (const auto it = table.find(name); it != table.end()) {
      it->second(a);
    } else if (!composition_derivative(name, a)) {
      ERRSET(kInvalidInput, 0, "PASSCMN", name, 0.0, 0.0, 0.0, ierr, herr);
      if (!set) return;
    }
  }
  // Reading one of these three flags resets the caches just as a set does. Calls refused for a
  // component number have already returned and leave the caches alone.
  if (set || name == "lcache1" || name == "lcache2" || name == "lerrswt") RESETL(kResetCaches);
}

}  // namespace valmeko
