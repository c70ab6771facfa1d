// Heating values, enthalpy of formation and the chemical-formula parser.
#include "library/properties/heating_value.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "library/properties/standard_set.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {

namespace {

constexpr double kReferenceTemperature = 298.15;  // K, of the stored heating values
constexpr double kNoHeatingValue = -1.0;
constexpr int kNoHeatingValueError = 662;
constexpr int kUnknownSpecies = 664;
constexpr int kBadFormula = 665;
constexpr double kWaterCriticalTemperature = 647.096;  // K

// Enthalpies of formation of the combustion products at 298.15 K [J/mol], as
// entered in the heat of formation of a hydrocarbon from its gross heating value.
constexpr double kFormationCO2 = 393511.0;
// Like its neighbours this is a magnitude: the enthalpies of formation themselves are negative,
// which is why HEATFRM subtracts these.
constexpr double kFormationHalfH2O = 142915.0;  // half a mole of liquid water per H atom
constexpr double kFormationSO2 = 296810.0;

// An ideal-gas product: cp0/R = sum c_i T^t_i + sum of Planck-Einstein terms m_i (theta_i/T).
struct IdealGasProduct {
  double R;  // J/(mol K), as fitted
  std::array<double, 4> c;
  std::array<double, 4> t;
  std::array<double, 5> m;
  std::array<double, 5> theta;  // K
  double offset;                // places h on the product's own reference
};

// Water vapour, oxygen, carbon dioxide, nitrogen, sulfur dioxide (products 1..5).
constexpr std::array<IdealGasProduct, 5> kProducts{{
    {8.314371357587, {4.00632, 0, 0, 0}, {0, 0, 0, 0},
     {0.012436, 0.97315, 1.2795, 0.96956, 0.24873}, {833, 2289, 5009, 5982, 17800}, -5112.429679950898},
    {8.31434, {3.51808732, 0, 0, 0}, {0, 0, 0, 0},
     {1.02323928, 0.784357918, 0.00337183363, -0.0170864084, 0.0463751562},
     {2246.3244, 11259.9763, 1201.26209, 69.0089445, 5328.05445}, -5691.883187231004},
    {8.31451, {3.5, 0, 0, 0}, {0, 0, 0, 0},
     {1.99427042, 0.621052475, 0.411952928, 1.04028922, 0.0832767753},
     {958.49956, 1858.80115, 2061.10114, 3443.89908, 8238.20035}, -2536.05233543559},
    {8.31451, {3.5, 3.066469e-6, 4.70124e-9, -3.987984e-13}, {0, 1, 2, 3},
     {1.012941, 0, 0, 0, 0}, {3364.011, 1, 1, 1, 1}, -1704.7618841081542},
    {8.314472, {4.0, 7.2453e-5, 0, 0}, {0, 1, 0, 0},
     {1.062, 1.9401, 0, 0, 0}, {775, 1851, 1, 1, 1}, -278.76916278736854},
}};

// Integral of cp0/R over T (without constant) [K].
double integrated_cp(const IdealGasProduct& p, double T) {
  double H = 0.0;
  for (std::size_t i = 0; i < p.c.size(); ++i) H += p.c[i] * std::pow(T, p.t[i] + 1.0) / (p.t[i] + 1.0);
  for (std::size_t i = 0; i < p.m.size(); ++i) {
    // A zero m marks an unused slot, whose theta is only a filler.
    if (p.m[i] == 0.0) continue;
    const double E = EXP100(p.theta[i] / T);
    // The plain integral of a Planck-Einstein term is theta/(E - 1). This form is larger by
    // theta/2: E = 2 gives 1.5 theta instead of theta. The constant cancels in differences, but
    // the product's offset has to match it.
    H += 0.5 * p.m[i] * p.theta[i] * (1.0 + E) / (E - 1.0);
  }
  return H;
}

// Enthalpy of saturated liquid water [J/mol] on its own reference.
double liquid_water(double T) {
  // T must lie below the critical temperature: above it tau is negative and its fractional powers
  // are NaN. HCOMBP checks this before calling.
  const double tau = 1.0 - T / kWaterCriticalTemperature;
  return 89432.72 * std::pow(tau, 0.032) - 61382.39 * std::pow(tau, 0.078) - 44152.42 * std::pow(tau, 0.825) -
         10920.92 * std::pow(tau, 4) + 67030.65 * std::pow(tau, 9) - 176306.3 * std::pow(tau, 12);
}

// Atom counts of one component.
struct Atoms {
  double C = 0, H = 0, O = 0, N = 0, S = 0, He = 0, Ar = 0, Cl = 0, F = 0;
};

bool count_atoms(int icomp, Atoms& a, int& ierr, std::string& herr) {
  // The blank formula makes ATOMCNT read the stored formula of icomp.
  ATOMCNT(icomp, "", a.C, a.H, a.O, a.N, a.S, a.He, a.Ar, a.Cl, a.F, ierr, herr);
  return ierr == 0;
}

// The components that make up z: the single one of a pure composition, else those present.
template <class Visit>
bool for_each_component(const CompVec& z, Visit visit) {
  int pure = 0;
  PURECMP(z, pure);
  // A pure composition is visited once with weight 1, whatever fraction z holds. A visitor that
  // returns false ends the walk and makes the result false.
  if (pure != 0) return visit(pure, 1.0);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const double zi = z[static_cast<std::size_t>(i)];
    if (zi > 0.0 && !visit(i, zi)) return false;
  }
  return true;
}

// Only the marker -1 means no value; a stored 0 counts as a heating value, so a component that
// does not burn can pass.
bool has_heating_value(int i) { return std::abs(FLDCONST.heatvalue[slot_index(i)] - kNoHeatingValue) > 1e-12; }

double ideal_gas_enthalpy(double T, const CompVec& z) {
  double P = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, hjt = 0;
  // At zero density the residual part vanishes, which leaves the ideal-gas enthalpy.
  PROPSTD(T, 0.0, z, P, e, h, s, cv, cp, w, hjt);
  return h;
}

// Positions past the end read as blanks, so the parser can test five characters of a shorter text.
char at(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : ' '; }

}  // namespace

void HCOMBP(int k, double T1, double T2, double& dh) {
  dh = 0.0;
  if (k < 0 || k > static_cast<int>(kProducts.size())) return;
  if (k == 0) {
    // Either temperature at or above the critical one gives 0 and keeps liquid_water within its
    // range; a negative T2, the flag for a single temperature, passes.
    if (T1 >= kWaterCriticalTemperature || T2 >= kWaterCriticalTemperature) return;
    dh = T2 >= 0.0 ? liquid_water(T1) - liquid_water(T2) : liquid_water(T1);
    return;
  }
  const IdealGasProduct& p = kProducts[static_cast<std::size_t>(k - 1)];
  // The offset enters only for a single temperature, since it would cancel in a difference.
  dh = T2 >= 0.0 ? p.R * (integrated_cp(p, T1) - integrated_cp(p, T2)) : p.R * (p.offset + integrated_cp(p, T1));
}

void ATOMCNT(int icomp, const std::string& formula, double& nC, double& nH, double& nO, double& nN, double& nS,
             double& nHe, double& nAr, double& nCl, double& nF, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  // This return comes before the counts are cleared, so they keep the caller's values even when a
  // formula is given.
  if (icomp == 0) return;
  nC = nH = nO = nN = nS = nHe = nAr = nCl = nF = 0.0;
  std::string text = platform::is_blank(formula)
                         ? (icomp >= 1 && icomp <= static_cast<int>(kComponentSlots) ? FLDTEXT.hformula[slot_index(icomp)]
                                                                                      : std::string())
                         : formula;
  while (!platform::is_blank(text)) {
    // Characters 1-2 hold the element symbol, 3-5 its count padded with blanks.
    if (!std::islower(static_cast<unsigned char>(at(text, 1)))) text.insert(1, 1, ' ');
    // Going left to right, a blank is inserted wherever a digit is lacking. "C3H8" becomes "C 3
    // H8": the first five characters give C with count 3 and are cut off, leaving "H8" for the
    // next pass. "CCl2F2" becomes "C    Cl2F2", so C is read without a count.
    for (std::size_t pos = 2; pos <= 4; ++pos) {
      if (!std::isdigit(static_cast<unsigned char>(at(text, pos)))) text.insert(std::min(pos, text.size()), 1, ' ');
    }
    int count = 0;
    for (std::size_t pos = 2; pos <= 4; ++pos) {
      if (std::isdigit(static_cast<unsigned char>(at(text, pos)))) count = 10 * count + (text[pos] - '0');
    }
    // A symbol without digits stands for one atom.
    const double n = count == 0 ? 1.0 : count;
    std::string symbol = text.substr(0, 2);
    if (symbol[1] == ' ') symbol.resize(1);
    text.erase(0, std::min<std::size_t>(5, text.size()));
    double* target = nullptr;
    const struct {
      const char* symbol;
      double* count;
    } kElements[] = {{"C", &nC},   {"H", &nH},   {"O", &nO},   {"N", &nN},   {"S", &nS},
                     {"He", &nHe}, {"Ar", &nAr}, {"Cl", &nCl}, {"F", &nF}};
    for (const auto& e : kElements) {
      if (symbol == e.symbol) target = e.count;
    }
    if (target == nullptr) {
      static const char* const kUncounted[] = {"D", "I", "Kr", "Ne", "Si", "Xe"};
      bool known = false;
      for (const char* u : kUncounted) known = known || symbol == u;
      if (!known) {
        ERRSET(kUnknownSpecies, 0, "SPECIES", " ", 0.0, 0.0, 0.0, ierr, herr);
        return;
      }
      // The five characters of this element are already cut off, so the loop goes on with the next
      // one.
      continue;
    }
    // Counts start at 0 and a stored count is at least 1, so a positive value means the element
    // came before.
    if (*target > 0.0) {
      ERRSET(kBadFormula, 0, "SPECIES", " ", 0.0, 0.0, 0.0, ierr, herr);
      return;
    }
    *target = n;
  }
}

void HEAT(double T, double, const CompVec& z, double& hg, double& hn, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  hg = hn = 0.0;
  const double h1 = ideal_gas_enthalpy(kReferenceTemperature, z);
  const double h2 = ideal_gas_enthalpy(T, z);
  double liquid = 0.0, vapour_own = 0.0, liquid_own = 0.0;
  HCOMBP(0, kReferenceTemperature, T, liquid);
  // T2 = -1 asks for values on the reference that vapour and liquid share. Only these can be
  // subtracted to give the heat of vaporisation; the differences between two temperatures cannot.
  HCOMBP(1, T, -1.0, vapour_own);
  HCOMBP(0, T, -1.0, liquid_own);
  const double vaporisation = vapour_own - liquid_own;  // of water at T
  std::array<double, 6> product{};  // h(298.15) - h(T) of each product
  for (int k = 2; k <= 5; ++k) HCOMBP(k, kReferenceTemperature, T, product[static_cast<std::size_t>(k)]);
  double gross = 0.0, net = 0.0;
  const bool ok = for_each_component(z, [&](int i, double zi) {
    Atoms a;
    if (!count_atoms(i, a, ierr, herr)) return false;
    if (!has_heating_value(i)) {
      ERRSET(kNoHeatingValueError, 0, "HEAT", " ", 0.0, 0.0, 0.0, ierr, herr);
      return false;
    }
    // Stoichiometric weights: reactants positive, products negative.
    const double water = -a.H / 2.0;
    // The index is the product number of HCOMBP; slots 0 and 1 stay zero because water is handled
    // apart. CH4 gives 4/4 + 1 = 2 for oxygen, -1 for carbon dioxide and water = -2.
    const std::array<double, 6> weight{0.0, 0.0, a.H / 4.0 - a.O / 2.0 + a.C + a.S, -a.C, -a.N / 2.0, -a.S};
    // The heat released is reactants minus products, so it moves from 298.15 K to T by adding
    // weight times h(T) - h(298.15) for each species. h1 and h2 belong to the whole mixture, not
    // to component i; with fractions summing to 1, the weighted sum takes in their difference
    // once. At T = 298.15 the corrections vanish and g is the stored value.
    double g = FLDCONST.heatvalue[slot_index(i)] - h1 + h2 - water * liquid;
    for (std::size_t k = 2; k <= 5; ++k) g -= weight[k] * product[k];
    gross += zi * g;
    // water is negative, so net falls below gross by the heat that keeps the water as vapour: two
    // vaporisations per mole of CH4.
    net += zi * (g + water * vaporisation);
    return true;
  });
  if (!ok) return;
  // The outputs are set only once every visited component has succeeded; a failure part way leaves
  // both at 0 rather than a partial sum.
  hg = gross;
  hn = net;
}

void HEATFRM(double, double, const CompVec& z, double& hf, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  hf = 0.0;
  double sum = 0.0;
  const bool ok = for_each_component(z, [&](int i, double zi) {
    Atoms a;
    if (!count_atoms(i, a, ierr, herr)) return false;
    if (a.O > 0.0 || a.N > 0.0 || a.Cl > 0.0 || a.F > 0.0 || !has_heating_value(i)) {
      ERRSET(kNoHeatingValueError, 0, "HEATFRM", " ", 0.0, 0.0, 0.0, ierr, herr);
      return false;
    }
    // The products' enthalpy of formation plus the heat released gives that of the fuel. CH4 with
    // a stored 890600 J/mol yields 890600 - 393511 - 4 * 142915 = -74571 J/mol.
    sum += zi * (FLDCONST.heatvalue[slot_index(i)] - kFormationCO2 * a.C - kFormationHalfH2O * a.H -
                 kFormationSO2 * a.S);
    return true;
  });
  // A formula error also gives the unset value, and the partial sum is dropped.
  hf = ok ? sum : kUnsetValue;
}

}  // namespace valmeko
