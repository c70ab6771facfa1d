#!/usr/bin/env python3
"""Writes the project's fluid files (data/fluids/*.FLD) from the published coefficients.

Usage:  tools/make_fluid_files.py [--coefficients DIR] [--out DIR]

DIR defaults: ../shared/data/coefficients (relative to the repository root) and data/fluids.
Standard library only.

Every number is written as the shortest text that reads back as the intended double: a
published value keeps its digits (unit changes kPa <- Pa and mol/dm3 <- mol/m3 are exact decimal
shifts), and a derived value (a product or a quotient of published numbers) is computed in
60-digit decimal arithmetic and written as its correctly rounded double. Values that the
coefficient files carry as binary artefacts of an earlier unit change (8150.084599999999 for the
published 8150.0846) are written as the published decimal when that decimal lies within four
units in the last place of the double.

Conversions (see the notes in each writer):
- Ideal gas: the published Helmholtz-form terms become the heat-capacity form (CPP) exactly; the
  constant and linear terms of alpha0 (and any enthalpy/entropy offset) only fix a reference
  state and are left out, because the library integrates cp0 from its own reference state.
- Residual terms n delta^d tau^t exp(-delta^l) exp(-tau^m) with m > 0 become second-block terms
  with general exponents (A = -1, L = l, B = -1, P = m, no shifts).
- Transport: the published correlations become the term groups of the VS1 and TC1 sections,
  the simplified Olchowy-Sengers enhancement a TK3 section, and extended corresponding states
  a TRN ECS section naming the published reference fluid. The parts the collection names
  without coefficients (carbon dioxide, ethane, methane, R23) come from published_transport.py,
  with methane's fitted dilute-gas conductivity terms (write_published_transport).
"""

import argparse
import json
import math
import sys
from decimal import Decimal, getcontext
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import helmholtz  # noqa: E402
import published_transport as published  # noqa: E402

getcontext().prec = 60

THOUSAND = Decimal(1000)
# Avogadro constant (exact SI value) times 1e-24: N_A sigma^3 in dm3/mol for sigma in nm.
AVOGADRO_NM3_TO_DM3 = Decimal("0.602214076")
# Chapman-Enskog constant of the Lennard-Jones dilute-gas viscosity, uPa s with M in g/mol,
# sigma in nm (the value the library itself uses for extended corresponding states).
CHAPMAN_ENSKOG = Decimal("0.026692")

# Per fluid: coefficient file, fluid-file name and the header texts the coefficient files lack.
# The file name is the name the library's name resolution gives the fluid's common names (NH3,
# carbon dioxide, R13I1, ...); ASHRAE numbers that differ from it get a link of that name (ALIASES).
# Dipole moments (debye) are literature values; the library only stores them.
def _fluid(src, file, short, synonym, full, desc, family, dipole, ref="IIR"):
    return dict(src=src, file=file, short=short, synonym=synonym, full=full, desc=desc,
                family=family, dipole=dipole, ref=ref)


CFC, HCFC, HFC, HFO = ("chlorofluorocarbon refrigerant", "hydrochlorofluorocarbon refrigerant",
                       "hydrofluorocarbon refrigerant", "hydrofluoroolefin refrigerant")
HC = "hydrocarbon refrigerant"

FLUIDS = [
    _fluid("R134a.json", "R134A.FLD", "R134a", "R-134a", "1,1,1,2-tetrafluoroethane", HFC,
           "halocarbon", "2.058"),
    _fluid("R32.json", "R32.FLD", "R32", "R-32", "difluoromethane", HFC, "halocarbon", "1.978"),
    _fluid("R125.json", "R125.FLD", "R125", "R-125", "pentafluoroethane", HFC, "halocarbon",
           "1.563"),
    _fluid("R143a.json", "R143A.FLD", "R143a", "R-143a", "1,1,1-trifluoroethane", HFC,
           "halocarbon", "2.34"),
    _fluid("R1234yf.json", "R1234YF.FLD", "R1234yf", "R-1234yf", "2,3,3,3-tetrafluoroprop-1-ene",
           HFO, "halocarbon", "2.48"),
    _fluid("R1234ze(E).json", "R1234ZEE.FLD", "R1234ze(E)", "R-1234ze(E)",
           "trans-1,3,3,3-tetrafluoroprop-1-ene", HFO, "halocarbon", "1.27"),
    _fluid("R22.json", "R22.FLD", "R22", "R-22", "chlorodifluoromethane", HCFC, "halocarbon",
           "1.458"),
    _fluid("n-Propane.json", "PROPANE.FLD", "propane", "R-290", "propane", HC, "n-alkane",
           "0.084", "NBP"),
    _fluid("IsoButane.json", "ISOBUTAN.FLD", "isobutane", "R-600a", "2-methylpropane", HC,
           "br-alkane", "0.132", "NBP"),
    _fluid("Nitrogen.json", "NITROGEN.FLD", "nitrogen", "R-728", "nitrogen",
           "transport reference fluid of mixtures", "cryogen", "0.0", "NBP"),
    # halocarbons
    _fluid("R11.json", "R11.FLD", "R11", "R-11", "trichlorofluoromethane", CFC, "halocarbon",
           "0.45"),
    _fluid("R12.json", "R12.FLD", "R12", "R-12", "dichlorodifluoromethane", CFC, "halocarbon",
           "0.51"),
    _fluid("R13.json", "R13.FLD", "R13", "R-13", "chlorotrifluoromethane", CFC, "halocarbon",
           "0.5"),
    _fluid("R14.json", "R14.FLD", "R14", "R-14", "tetrafluoromethane", "perfluorocarbon",
           "halocarbon", "0.0", "NBP"),
    _fluid("R21.json", "R21.FLD", "R21", "R-21", "dichlorofluoromethane", HCFC, "halocarbon",
           "1.37"),
    _fluid("R23.json", "R23.FLD", "R23", "R-23", "trifluoromethane", HFC, "halocarbon", "1.649"),
    _fluid("R40.json", "R40.FLD", "R40", "R-40", "chloromethane", "chlorocarbon refrigerant",
           "halocarbon", "1.87"),
    _fluid("R41.json", "R41.FLD", "R41", "R-41", "fluoromethane", HFC, "halocarbon", "1.851"),
    _fluid("R113.json", "R113.FLD", "R113", "R-113", "1,1,2-trichloro-1,2,2-trifluoroethane", CFC,
           "halocarbon", "0.803"),
    _fluid("R114.json", "R114.FLD", "R114", "R-114", "1,2-dichloro-1,1,2,2-tetrafluoroethane",
           CFC, "halocarbon", "0.658"),
    _fluid("R115.json", "R115.FLD", "R115", "R-115", "chloropentafluoroethane", CFC,
           "halocarbon", "0.52"),
    _fluid("R116.json", "R116.FLD", "R116", "R-116", "hexafluoroethane", "perfluorocarbon",
           "halocarbon", "0.0"),
    _fluid("R123.json", "R123.FLD", "R123", "R-123", "2,2-dichloro-1,1,1-trifluoroethane", HCFC,
           "halocarbon", "1.356"),
    _fluid("R124.json", "R124.FLD", "R124", "R-124", "1-chloro-1,2,2,2-tetrafluoroethane", HCFC,
           "halocarbon", "1.469"),
    _fluid("R141b.json", "R141B.FLD", "R141b", "R-141b", "1,1-dichloro-1-fluoroethane", HCFC,
           "halocarbon", "2.014"),
    _fluid("R142b.json", "R142B.FLD", "R142b", "R-142b", "1-chloro-1,1-difluoroethane", HCFC,
           "halocarbon", "2.14"),
    _fluid("R152A.json", "R152A.FLD", "R152a", "R-152a", "1,1-difluoroethane", HFC, "halocarbon",
           "2.262"),
    _fluid("R161.json", "R161.FLD", "R161", "R-161", "fluoroethane", HFC, "halocarbon", "1.94"),
    _fluid("R218.json", "R218.FLD", "R218", "R-218", "octafluoropropane", "perfluorocarbon",
           "halocarbon", "0.14"),
    _fluid("R227EA.json", "R227EA.FLD", "R227ea", "R-227ea", "1,1,1,2,3,3,3-heptafluoropropane",
           HFC, "halocarbon", "1.456"),
    _fluid("R236EA.json", "R236EA.FLD", "R236ea", "R-236ea", "1,1,1,2,3,3-hexafluoropropane",
           HFC, "halocarbon", "1.129"),
    _fluid("R236FA.json", "R236FA.FLD", "R236fa", "R-236fa", "1,1,1,3,3,3-hexafluoropropane",
           HFC, "halocarbon", "1.982"),
    _fluid("R245ca.json", "R245CA.FLD", "R245ca", "R-245ca", "1,1,2,2,3-pentafluoropropane", HFC,
           "halocarbon", "1.74"),
    _fluid("R245fa.json", "R245FA.FLD", "R245fa", "R-245fa", "1,1,1,3,3-pentafluoropropane", HFC,
           "halocarbon", "1.549"),
    _fluid("R365MFC.json", "R365MFC.FLD", "R365mfc", "R-365mfc", "1,1,1,3,3-pentafluorobutane",
           HFC, "halocarbon", "3.807"),
    _fluid("RC318.json", "RC318.FLD", "RC318", "R-C318", "octafluorocyclobutane",
           "perfluorocarbon", "halocarbon", "0.0"),
    _fluid("R1123.json", "R1123.FLD", "R1123", "R-1123", "trifluoroethene", HFO, "halocarbon",
           "1.4"),
    _fluid("R1233zd(E).json", "R1233ZDE.FLD", "R1233zd(E)", "R-1233zd(E)",
           "trans-1-chloro-3,3,3-trifluoroprop-1-ene", "hydrochlorofluoroolefin refrigerant",
           "halocarbon", "1.44"),
    _fluid("R1234ze(Z).json", "R1234ZEZ.FLD", "R1234ze(Z)", "R-1234ze(Z)",
           "cis-1,3,3,3-tetrafluoroprop-1-ene", HFO, "halocarbon", "2.9"),
    _fluid("R1243zf.json", "R1243ZF.FLD", "R1243zf", "R-1243zf", "3,3,3-trifluoroprop-1-ene", HFO,
           "halocarbon", "2.4"),
    _fluid("R1224yd(Z).json", "R1224YDZ.FLD", "R1224yd(Z)", "R-1224yd(Z)",
           "cis-1-chloro-2,3,3,3-tetrafluoroprop-1-ene", "hydrochlorofluoroolefin refrigerant",
           "halocarbon", "1.47"),
    _fluid("R1336mzz(E).json", "R1336MZZE.FLD", "R1336mzz(E)", "R-1336mzz(E)",
           "trans-1,1,1,4,4,4-hexafluorobut-2-ene", HFO, "halocarbon", "0.0"),
    _fluid("R13I1.json", "CF3I.FLD", "R13I1", "R-13I1", "trifluoroiodomethane",
           "iodofluorocarbon", "halocarbon", "0.92"),
    # natural refrigerants and hydrocarbons
    _fluid("CarbonDioxide.json", "CO2.FLD", "CO2", "R-744", "carbon dioxide",
           "natural refrigerant", "inorganic", "0.0"),
    _fluid("Water.json", "WATER.FLD", "water", "R-718", "water", "natural refrigerant",
           "inorganic", "1.855", "NBP"),
    _fluid("Ammonia.json", "AMMONIA.FLD", "ammonia", "R-717", "ammonia", "natural refrigerant",
           "inorganic", "1.47", "NBP"),
    _fluid("n-Butane.json", "BUTANE.FLD", "butane", "R-600", "n-butane", HC, "n-alkane", "0.05",
           "NBP"),
    _fluid("Isopentane.json", "IPENTANE.FLD", "isopentane", "R-601a", "2-methylbutane", HC,
           "br-alkane", "0.11", "NBP"),
    _fluid("n-Pentane.json", "PENTANE.FLD", "pentane", "R-601", "n-pentane", HC, "n-alkane",
           "0.07", "NBP"),
    _fluid("Propylene.json", "PROPYLEN.FLD", "propylene", "R-1270", "propene", HC,
           "n-alkene", "0.366", "NBP"),
    _fluid("Ethane.json", "ETHANE.FLD", "ethane", "R-170", "ethane", HC, "n-alkane", "0.0",
           "NBP"),
    _fluid("Methane.json", "METHANE.FLD", "methane", "R-50", "methane", HC, "n-alkane", "0.0",
           "NBP"),
    _fluid("DimethylEther.json", "DME.FLD", "DME", "RE-170", "methoxymethane",
           "ether refrigerant", "ether", "1.301", "NBP"),
    _fluid("SulfurDioxide.json", "SO2.FLD", "SO2", "R-764", "sulfur dioxide",
           "natural refrigerant", "inorganic", "1.6", "NBP"),
    _fluid("Cyclopentane.json", "CYCLOPEN.FLD", "cyclopentane", "cyclopentane", "cyclopentane",
           HC, "naphthene", "0.0", "NBP"),
    _fluid("Ethylene.json", "ETHYLENE.FLD", "ethylene", "R-1150", "ethene", HC, "n-alkene",
           "0.0", "NBP"),
    _fluid("Oxygen.json", "OXYGEN.FLD", "oxygen", "R-732", "oxygen", "component of air",
           "cryogen", "0.0", "NBP"),
    _fluid("Argon.json", "ARGON.FLD", "argon", "R-740", "argon", "component of air", "cryogen",
           "0.0", "NBP"),
]

# ASHRAE numbers (without the hyphen) under which a fluid is found besides its file name: each
# is a link to the fluid's file, because the library looks fluids up by file name.
ALIASES = {"R717": "AMMONIA.FLD", "R744": "CO2.FLD", "R718": "WATER.FLD", "R290": "PROPANE.FLD",
           "R600": "BUTANE.FLD", "R600A": "ISOBUTAN.FLD", "R601": "PENTANE.FLD",
           "R601A": "IPENTANE.FLD", "R1270": "PROPYLEN.FLD", "R170": "ETHANE.FLD",
           "R50": "METHANE.FLD", "RE170": "DME.FLD", "R764": "SO2.FLD", "R1150": "ETHYLENE.FLD",
           "R728": "NITROGEN.FLD", "R732": "OXYGEN.FLD", "R740": "ARGON.FLD"}

# Reference fluids named by the coefficient files, and the file of the mixture reference fluid.
REFERENCE_FILES = {"R134a": "R134A.FLD", "Propane": "PROPANE.FLD", "Nitrogen": "NITROGEN.FLD"}
MIXTURE_REFERENCE = "NITROGEN.FLD"

FILE_VERSION = "10.0"

# Corrections of transcription faults in the coefficient files, by file, key path and value.
# R1234yf vapour pressure: with the third exponent 3 the equation misses the equation of state's
# vapour pressure by 31 % at 0.6 Tc; with 2 it agrees within 1e-4, like every other ancillary.
CORRECTIONS = {
    "R1234yf.json": [(("ANCILLARIES", "pS", "t", 2), 3, Decimal("2.0"))],
}


# ---------------------------------------------------------------------------------------------
# Numbers

def ulp(x):
    return math.ulp(x) if x != 0.0 else 5e-324


def clean(d):
    """The published decimal behind a binary artefact of a unit change, else d itself."""
    d = Decimal(d)
    f = float(d)
    if f == 0.0 or len(d.normalize().as_tuple().digits) <= 12:
        return d
    for digits in range(1, 13):
        candidate = Decimal(format(f, ".%de" % (digits - 1)))
        if abs(float(candidate) - f) <= 4 * ulp(f):
            return candidate
    return d


def num(x):
    """Text of a number: integers as integers, reals as the shortest text of their double."""
    if isinstance(x, int) and not isinstance(x, bool):
        return str(x)
    f = float(x)
    if f == 0.0:
        return "0.0"
    return repr(f)


def kilo(x):
    """Pa -> kPa and mol/m3 -> mol/dm3 (an exact decimal shift)."""
    return clean(x) / THOUSAND


def dec(x):
    return clean(x) if not isinstance(x, int) else Decimal(x)


def line(values, comment=""):
    text = "  ".join(num(v) for v in values)
    if comment:
        text = text.ljust(40) + " !" + comment
    return text


class Writer:
    def __init__(self):
        self.lines = []

    def add(self, text=""):
        self.lines.append(text)

    def value(self, values, comment=""):
        if not isinstance(values, (list, tuple)):
            values = [values]
        self.add(line(values, comment))

    def code(self, text, comment=""):
        self.add(text.ljust(40) + (" !" + comment if comment else ""))

    def section(self, marker, kind, model, description, info):
        """Section line, model line, '?' reference lines and the one filler line."""
        self.add("")
        self.add("")
        self.add((marker + kind).ljust(40) + " !" + SECTION_TEXT[kind.strip()])
        self.add(model + "  " + description)
        for text in info:
            self.add("?" + text)
        self.add("!end of info section")

    def text(self):
        return "\n".join(self.lines) + "\n"


SECTION_TEXT = {
    "EOS": "equation of state section",
    "AUX": "auxiliary model section",
    "ETA": "viscosity model section",
    "TCX": "thermal conductivity model section",
    "TRN": "transport model section",
    "STN": "surface tension section",
    "MLT": "melting line section",
    "PS": "vapor pressure equation",
    "DL": "saturated liquid density equation",
    "DV": "saturated vapor density equation",
}


# ---------------------------------------------------------------------------------------------
# Equation of state

def residual_terms(eos):
    """Term lines of the three blocks, published order kept within each family.

    First block: "a t d l" lines, or "a t d l g" lines (count code k1 = 5) when some term has
    its own factor g in exp(-g delta^l). Second block: 12-number lines, the Gaussian family
    first and the nonanalytic terms last. Third block: 12-number lines of the form
    a tau^t delta^d exp(A (delta - E)^2 + 1/(B (tau - G)^2 + Bb)).
    """
    first, gaussian, nonanalytic, third = [], [], [], []
    zero, one, two = Decimal(0), Decimal(1), Decimal(2)
    for group in eos["alphar"]:
        kind = group["type"]
        n = group["n"]
        col = {key: [dec(v) for v in values] for key, values in group.items()
               if isinstance(values, list)}
        for i in range(len(n)):
            a = col["n"][i]
            if kind == "ResidualHelmholtzPower":
                first.append((a, col["t"][i], col["d"][i], col["l"][i], one))
            elif kind == "ResidualHelmholtzExponential":
                first.append((a, col["t"][i], col["d"][i], col["l"][i], col["g"][i]))
            elif kind == "ResidualHelmholtzPowerTauExp":
                t, d, l, m = col["t"][i], col["d"][i], col["l"][i], col["m"][i]
                if m == 0:
                    first.append((a, t, d, l, one))
                else:
                    # exp(-delta^l) exp(-tau^m) as a Gaussian-family term with general powers;
                    # A = 0 drops the delta part when l = 0
                    big_a = Decimal(-1) if l > 0 else zero
                    gaussian.append((a, t, d, l, m, big_a, Decimal(-1), zero, zero,
                                     zero, zero, zero))
            elif kind == "ResidualHelmholtzGaussian":
                gaussian.append((a, col["t"][i], col["d"][i], two, two, -col["eta"][i],
                                 -col["beta"][i], col["gamma"][i], col["epsilon"][i],
                                 zero, zero, zero))
            elif kind == "ResidualHelmholtzNonAnalytic":
                # n Delta^b delta psi: t = 0, d = 1; b, beta, A, C, D, B, a in places 6 to 12
                nonanalytic.append((a, zero, one, two, two, col["b"][i], col["beta"][i],
                                    col["A"][i], col["C"][i], col["D"][i], col["B"][i],
                                    col["a"][i]))
            elif kind == "ResidualHelmholtzGaoB":
                third.append((a, col["t"][i], col["d"][i], two, two, col["eta"][i],
                              col["beta"][i], col["gamma"][i], col["epsilon"][i], col["b"][i],
                              zero, zero))
            else:
                raise SystemExit("residual term type %s is not supported" % kind)
    for row in nonanalytic:
        # the library evaluates (u^2)^a as u^6 for a = 3 and as |u|^7 otherwise
        if row[11] not in (3, Decimal("3.5")):
            raise SystemExit("nonanalytic exponent a = %s is not supported" % row[11])
    if all(row[4] == 1 or row[3] == 0 for row in first):
        first = [row[:4] for row in first]
    return first, gaussian + nonanalytic, third


def eos_model(fluid, first, second, third, cp=None):
    terms = [helmholtz.FirstBlockTerm(*row) for row in first]
    terms += [helmholtz.second_block_term(row) for row in second]
    terms += [helmholtz.ThirdBlockTerm(*row[:10]) for row in third]
    return helmholtz.Fluid(fluid["t_red"], fluid["d_red"], fluid["r"], fluid["m"], terms, cp)


def ancillary(anc, T):
    """Value of a published ancillary (in its own units, SI)."""
    theta = 1.0 - T / float(anc["T_r"])
    s = sum(float(n) * theta ** float(t) for n, t in zip(anc["n"], anc["t"]))
    value = float(anc["reducing_value"])
    if anc["type"] == "rhoLnoexp":
        return value * (1.0 + s)
    if anc["using_tau_r"]:
        s *= float(anc["T_r"]) / T
    return value * math.exp(s)


def normal_boiling_point(model, anc):
    """Temperature at which the equation of state gives a vapour pressure of 101.325 kPa."""
    p_target = 101.325
    lo, hi = float(anc["pS"]["Tmin"]), float(anc["pS"]["T_r"])
    for _ in range(200):           # start value from the vapour-pressure ancillary
        mid = 0.5 * (lo + hi)
        if ancillary(anc["pS"], mid) / 1000.0 < p_target:
            lo = mid
        else:
            hi = mid
    T = 0.5 * (lo + hi)
    DL = ancillary(anc["rhoL"], T) / 1000.0
    DV = ancillary(anc["rhoV"], T) / 1000.0
    previous = None
    for _ in range(50):
        DL, DV, p = model.saturation(T, DL, DV)
        # Clausius-Clapeyron step in ln p against 1/T, slope from a second point
        dT = 1e-4
        DL2, DV2, p2 = model.saturation(T + dT, DL, DV)
        slope = (math.log(p2) - math.log(p)) / (1.0 / (T + dT) - 1.0 / T)
        inv_t = 1.0 / T + (math.log(p_target) - math.log(p)) / slope
        T_new = 1.0 / inv_t
        if previous is not None and abs(T_new - T) < 1e-14 * T:
            T = T_new
            break
        previous, T = T, T_new
    DL, DV, p = model.saturation(T, DL, DV)
    assert abs(p / p_target - 1.0) < 1e-9, (p, T)
    return T


def write_eos(w, fluid, first, second, third, limits):
    w.section("#", "EOS", "FEQ", "Helmholtz equation of state for %s." % fluid["short"],
              ["Published equation of state; coefficients transcribed from the project's",
               "collection of published coefficients by tools/make_fluid_files.py."])
    w.value(limits["tmin"], "lower temperature limit [K]")
    w.value(limits["tmax"], "upper temperature limit [K]")
    w.value(limits["pmax"], "upper pressure limit [kPa]")
    w.value(limits["dmax"], "maximum density [mol/L]")
    w.code("CPP", "pointer to the ideal-gas heat capacity model")
    w.value(fluid["m"], "molar mass [g/mol]")
    w.value(fluid["tlow"], "triple-point temperature [K]")
    w.value(fluid["ptp"], "pressure at the triple point [kPa]")
    w.value(fluid["dtp"], "liquid density at the triple point [mol/L]")
    w.value(fluid["tnbp"], "normal boiling point temperature [K]")
    w.value(fluid["acentric"], "acentric factor")
    w.value([fluid["tc"], fluid["pc"], fluid["dc"]], "Tc [K], pc [kPa], Dc [mol/L]")
    w.value([fluid["t_red"], fluid["d_red"]], "reducing parameters [K, mol/L]")
    w.value(fluid["r"], "gas constant [J/(mol K)]")
    k1 = len(first[0]) if first else 4
    w.add(line([len(first), k1, len(second), 12, len(third)],
               "terms and numbers per term: first block, second block, third block"))
    for row in first + second + third:
        w.value(list(row))


# ---------------------------------------------------------------------------------------------
# Ideal gas: alpha0 in Helmholtz form -> cp0/R in heat-capacity form

def ideal_gas_cp(eos, t_red):
    """(Tr, power terms (c, n), Planck-Einstein terms (c, theta)) with cp0/R = sum c (T/Tr)^n +
    sum c x^2 e^x/(e^x - 1)^2, x = theta/T.

    tau^2 d2(alpha0)/dtau2 = -(cp0/R - 1), term by term:
      a ln(tau)                    -> constant 1 + a (the 1 is cp0 - cv0 over R)
      n tau^t                      -> -n t (t - 1) (T/Tred)^(-t)
      n ln(1 - exp(-u tau))        -> Planck-Einstein term n with theta = u Tred
      n ln(1 - exp(-v/T)), v in K  -> Planck-Einstein term n with theta = v
      cp0/R terms c T^t, c          -> as they stand, with Tr = Tred/Tc of the terms (1 but for R123)
    The lead terms ln(delta) + a1 + a2 tau and the enthalpy/entropy offsets have no heat
    capacity; they only fix the reference state, which the library sets itself.
    """
    constant = Decimal(1)
    reduced_power, kelvin_power, planck = [], [], []
    kelvin_scale = set()
    for term in eos["alpha0"]:
        kind = term["type"]
        if kind in ("IdealGasHelmholtzLead", "IdealGasHelmholtzEnthalpyEntropyOffset"):
            continue
        if kind == "IdealGasHelmholtzLogTau":
            constant += dec(term["a"])
        elif kind == "IdealGasHelmholtzPower":
            for n, t in zip(term["n"], term["t"]):
                n, t = dec(n), dec(t)
                if t not in (0, 1):
                    reduced_power.append((-n * t * (t - 1), -t))
        elif kind == "IdealGasHelmholtzPlanckEinstein":
            # u was stored as theta/Tred: the product recovers the published theta in K
            for n, u in zip(term["n"], term["t"]):
                planck.append((dec(n), clean(dec(u) * t_red)))
        elif kind == "IdealGasHelmholtzPlanckEinsteinFunctionT":
            for n, v in zip(term["n"], term["v"]):
                planck.append((dec(n), clean(dec(v) * t_red / dec(term["Tcrit"]))))
        elif kind == "IdealGasHelmholtzCP0Constant":
            constant += dec(term["cp_over_R"])
        elif kind == "IdealGasHelmholtzCP0PolyT":
            # the collection evaluates these terms at T' = Tc tau with the term's own Tc, which
            # differs from T when Tc is not the equation's reducing temperature (R123)
            kelvin_scale.add(dec(term["Tc"]))
            for c, t in zip(term["c"], term["t"]):
                kelvin_power.append((dec(c), dec(t)))
        else:
            raise SystemExit("ideal-gas term type %s is not supported" % kind)
    if reduced_power and kelvin_power:
        raise SystemExit("power terms in both reduced and absolute temperature")
    if len(kelvin_scale) > 1:
        raise SystemExit("heat-capacity terms with different reducing temperatures")
    t_r = t_red / kelvin_scale.pop() if kelvin_power else t_red
    power = ([(constant, Decimal(0))] if constant != 0 else []) + reduced_power + kelvin_power
    return t_r, power, planck


def write_cpp(w, fluid, limits, cp):
    t_r, power, planck = cp
    w.section("#", "AUX", "CPP", "ideal gas heat capacity function",
              ["Heat-capacity form of the published ideal-gas Helmholtz energy; the constant",
               "and linear terms of alpha0 only fix the reference state and are left out."])
    w.value(limits["tmin"], "lower temperature limit [K]")
    w.value(limits["tmax"], "upper temperature limit [K]")
    w.value(0.0, "upper pressure limit [kPa] (not used)")
    w.value(0.0, "maximum density [mol/L] (not used)")
    w.value([t_r, fluid["r"]], "reducing parameters for T [K] and cp0 [J/(mol K)]")
    w.add(line([len(power), len(planck), 0, 0],
               "terms: power, Planck-Einstein, cosh, sinh"))
    for c, n in power:
        w.value([c, n])
    for c, theta in planck:
        w.value([c, theta])


# ---------------------------------------------------------------------------------------------
# Auxiliary equations

def write_ancillaries(w, data):
    anc = data["ANCILLARIES"]
    forms = (("PS", "pS", "vapor pressure equation"),
             ("DL", "rhoL", "saturated liquid density equation"),
             ("DV", "rhoV", "saturated vapor density equation"))
    for kind, key, text in forms:
        a = anc[key]
        if a["type"] in ("pL", "pV"):
            digit = 5 if a["using_tau_r"] else 3      # ln(p/pr) = [(Tr/T)] sum n theta^t
        elif a["type"] == "rhoLnoexp":
            if a["using_tau_r"]:
                raise SystemExit("rhoLnoexp with tau_r is not supported")
            digit = 1                                  # rho/rhor = 1 + sum n theta^t
        elif a["type"] == "rhoV":
            digit = 5 if a["using_tau_r"] else 3      # ln(rho/rhor) = [(Tr/T)] sum n theta^t
        else:
            raise SystemExit("ancillary type %s is not supported" % a["type"])
        if len(a["n"]) > 8:
            raise SystemExit("more than 8 ancillary terms")
        w.section("#", kind, "%s%d" % (kind, digit), text, [
            "Published ancillary equation (theta = 1 - T/Tr)."])
        w.value(dec(a["Tmin"]), "lower temperature limit [K]")
        w.value(dec(a["Tmax"]), "upper temperature limit [K]")
        w.value(0.0, "(not used)")
        w.value(0.0, "(not used)")
        w.value([dec(a["T_r"]), kilo(a["reducing_value"])], "reducing parameters [K, kPa or mol/L]")
        w.add(line([len(a["n"]), 0, 0], "number of terms in the equation"))
        for n, t in zip(a["n"], a["t"]):
            w.value([dec(n), dec(t)])


def write_surface_tension(w, data, limits):
    st = data["ANCILLARIES"].get("surface_tension")
    if st is None:
        return
    if len(st["a"]) > 5:
        raise SystemExit("more than 5 surface-tension terms")
    w.section("#", "STN", "ST1", "surface tension model", [
        "Published correlation sigma = sum a (1 - T/Tc)^n [N/m]."])
    w.value(limits["tmin"], "lower temperature limit [K]")
    w.value(dec(st["Tc"]), "upper temperature limit [K]")
    w.value(0.0, "(not used)")
    w.value(0.0, "(not used)")
    w.add(line([len(st["a"])], "number of terms in the surface tension model"))
    w.value([dec(st["Tc"]), 1], "critical temperature used in the fit (not used)")
    for a, n in zip(st["a"], st["n"]):
        w.value([dec(a), dec(n)], "sigma0 [N/m] and exponent")


def write_melting(w, data):
    melt = data["ANCILLARIES"].get("melting_line")
    if not melt:
        return
    if len(melt["parts"]) != 1 or melt["type"] not in ("Simon", "polynomial_in_Tr"):
        # a melting line in pieces, or in powers of (T/T0 - 1), has no ML1 form: left out
        return
    part = melt["parts"][0]
    t0 = dec(part["T_0"])
    if melt["type"] == "Simon":
        # p = p0 + a ((T/T0)^c - 1) [Pa]: reducing pressure 1 kPa, terms in kPa
        pr = Decimal(1)
        terms = [(kilo(part["p_0"]), Decimal(0)), (-kilo(part["a"]), Decimal(0)),
                 (kilo(part["a"]), dec(part["c"]))]
        text = "Simon-type melting line p = p0 + a ((T/T0)^c - 1)."
    elif melt["type"] == "polynomial_in_Tr":
        # p = p0 (1 + sum a ((T/T0)^t - 1)): reducing pressure p0
        pr = kilo(part["p_0"])
        terms = [(Decimal(1), Decimal(0))]
        terms += [(-dec(a), Decimal(0)) for a in part["a"]]
        terms += [(dec(a), dec(t)) for a, t in zip(part["a"], part["t"])]
        text = "Melting line p = p0 (1 + sum a ((T/T0)^t - 1))."
    else:
        raise SystemExit("melting line type %s is not supported" % melt["type"])
    if len(terms) > 8:
        raise SystemExit("more than 8 melting-line terms")
    w.section("#", "MLT", "ML1", "melting line model", [text])
    w.value(dec(part["T_min"]), "lower temperature limit [K]")
    w.value(dec(part["T_max"]), "upper temperature limit [K]")
    w.value(0.0, "(not used)")
    w.value(0.0, "(not used)")
    w.value([t0, pr], "reducing temperature [K] and pressure [kPa]")
    w.add(line([len(terms), 0, 0], "number of terms in the melting line equation"))
    for a, t in terms:
        w.value([a, t])


# ---------------------------------------------------------------------------------------------
# Transport

def write_limits(w, limits):
    w.value(limits["tmin"], "lower temperature limit [K]")
    w.value(limits["tmax"], "upper temperature limit [K]")
    w.value(limits["pmax"], "upper pressure limit [kPa]")
    w.value(limits["dmax"], "maximum density [mol/L]")


def close_packed_density(ho):
    """Close-packed reduced density delta0(tau) = sum g tau^h / sum p tau^q as VS1 lines
    (count, [(a, t)]) in Tr = T/Tred = 1/tau."""
    g, h = [dec(x) for x in ho["g"]], [dec(x) for x in ho["h"]]
    p, q = [dec(x) for x in ho["p"]], [dec(x) for x in ho["q"]]
    if p == [1] and q == [0]:
        return len(g), [(gi, -hi) for gi, hi in zip(g, h)]
    if len(g) == 1 and h == [0] and p[0] == 1 and q[0] == 0:
        return -len(p), [(g[0], Decimal(0))] + [(pi, -qi) for pi, qi in zip(p[1:], q[1:])]
    raise SystemExit("close-packed density form is not supported")


def write_viscosity(w, fluid, visc, limits):
    """VS1: eta = eta0 (1 + B D) + etaR, all uPa s.

    Dilute gas: eta0 = C sqrt(M T)/(sigma^2 Omega*) as the Chapman-Enskog term a1 sqrt(T/T0) with
    T0 = 1 and a1 = C sqrt(M) (C in uPa s); Omega* from the published ln Omega* = sum a (ln T*)^t
    (CI1), or the Lennard-Jones collision integral (CI0) for a kinetic-theory dilute gas.
    Initial density: B = N_A sigma^3 sum b T*^t, T* = T/(epsilon/k).
    Residual (modified Batschinski-Hildebrand), in Pa s with factor 1e6:
      sum a delta^d tau^t exp(gamma delta^l) + F (1/(delta0 - delta) - 1/delta0)
    with F = sum f delta^d2 tau^t2, written as simple terms a Tr^-t delta^d and the rational
    part f Tr^-t2 delta^(d2+1) / (delta0 (delta0 - delta)), delta0 the close-packed density.
    """
    sigma_nm = dec(visc["sigma_eta"]) * Decimal("1e9")
    eps_k = dec(visc["epsilon_over_k"])
    dil = visc["dilute"]
    # dilute-gas lines: reducing T and factor, then (a, t); the first is the Chapman-Enskog term
    powers = []
    if dil["type"] == "collision_integral":
        ci_code = "CI1"
        a1 = dec(dil["C"]) * Decimal("1e6") * (dec(dil["molar_mass"]) * THOUSAND).sqrt()
        reducing = [1, 1]
    elif dil["type"] == "kinetic_theory":
        ci_code = "CI0"
        a1 = CHAPMAN_ENSKOG * fluid["m"].sqrt()
        reducing = [1, 1]
    elif dil["type"] == "powers_of_T":
        # eta0 = sum a T^t [Pa s]: power terms after a zero Chapman-Enskog term (which, being
        # zero, adds nothing as the first power term either)
        ci_code, a1, reducing = "CI0", Decimal(0), [1, Decimal("1e6")]
        powers = [(dec(a), dec(t)) for a, t in zip(dil["a"], dil["t"])]
    else:
        raise SystemExit("dilute viscosity type %s is not supported" % dil["type"])

    ho = visc["higher_order"]
    if ho["type"] != "modified_Batschinski_Hildebrand":
        raise SystemExit("residual viscosity type %s is not supported" % ho["type"])
    simple = []
    for i in range(len(ho["a"])):
        gamma, l = dec(ho["gamma"][i]), int(ho["l"][i])
        if gamma not in (0, -1):
            raise SystemExit("residual viscosity exponential factor must be 0 or -1")
        simple.append((dec(ho["a"][i]), -dec(ho["t1"][i]), dec(ho["d1"][i]), Decimal(0),
                       l if gamma == -1 else 0))
    rational_num, rational_den, ncp, cp_lines = [], [], 0, []
    f_terms = [(dec(f), dec(d2), dec(t2)) for f, d2, t2 in zip(ho["f"], ho["d2"], ho["t2"])
               if dec(f) != 0]
    if f_terms:
        ncp, cp_lines = close_packed_density(ho)
        rational_num = [(f, -t2, d2 + 1, Decimal(-1), 0) for f, d2, t2 in f_terms]
        rational_den = [(Decimal(1), Decimal(0), Decimal(0), Decimal(1), 0),
                        (Decimal(-1), Decimal(0), Decimal(1), Decimal(0), 0)]

    w.section("#", "ETA", "VS1", "pure fluid viscosity model", [
        "Published viscosity correlation: dilute gas, initial density dependence and",
        "residual (modified Batschinski-Hildebrand) terms."])
    write_limits(w, limits)
    w.add(line([1 + len(powers)], "number of terms associated with the dilute-gas function"))
    w.code(ci_code, "pointer to the reduced effective collision cross-section model")
    w.value(sigma_nm, "Lennard-Jones coefficient sigma [nm]")
    w.value(eps_k, "Lennard-Jones coefficient epsilon/kappa [K]")
    w.value(reducing, "reducing parameters for T, eta")
    w.value([a1, Decimal("0.5")], "Chapman-Enskog term" + (" (none)" if not a1 else ""))
    for a, t in powers:
        w.value([a, t])
    init = visc.get("initial_density")
    if init:
        if init["type"] != "Rainwater-Friend":
            raise SystemExit("initial density type %s is not supported" % init["type"])
        w.add(line([len(init["b"])], "number of terms for the initial density dependence"))
        w.value([eps_k, AVOGADRO_NM3_TO_DM3 * sigma_nm ** 3],
                "reducing parameters for T (= eps/k) and B (= N_A sigma^3) [dm3/mol]")
        for b, t in zip(init["b"], init["t"]):
            w.value([dec(b), dec(t)])
    else:
        w.add(line([0], "number of terms for the initial density dependence"))
    w.add(line([ncp, len(simple), len(rational_num), len(rational_den), 0, 0],
               "residual terms: close-packed, simple, rational num/den, exponential num/den"))
    w.value([dec(ho["T_reduce"]), kilo(ho["rhomolar_reduce"]), Decimal("1e6")],
            "reducing parameters for T [K], rho [mol/L], eta (Pa s -> uPa s)")
    for a, t in cp_lines:
        w.value([a, t])
    for row in simple + rational_num + rational_den:
        w.value(list(row))
    w.code("NUL", "pointer to the viscosity critical enhancement (none)")
    if ci_code == "CI1":
        w.section("#", "AUX", "CI1", "reduced effective collision cross-section model", [
            "Published collision integral ln(Omega*) = sum a (ln T*)^t."])
        write_limits(w, limits)
        w.add(line([len(dil["a"])], "number of terms"))
        for a, t in zip(dil["a"], dil["t"]):
            if int(t) != t:
                raise SystemExit("collision-integral exponents must be integers")
            w.value([dec(a), int(t)])


def write_friction_viscosity(w, fluid, visc, limits):
    """VS4: eta = eta0 + etaR, uPa s, the published friction-theory correlation.

    Dilute gas: eta0 = sum a Tr^t (Pa s, Tr = T/T_reducing) as the power terms that follow a
    zero Chapman-Enskog term, with factor 1e6. Residual, with the pressures in bar:
      k_a p_a + k_aa p_a^2 + k_r (p_r - p_id) + k_rr (p_r - p_id)^2 + k_i p_id + k_ii p_id^2,
    p_r = T (dp/dT)_rho, p_a = p - p_r, p_id = rho R T; each k = G^m (A0 + A1 (e^G - 1) +
    A2 (e^(G^2) - 1)) with G = Tc/T, m = 1 for the linear and 3 for the quadratic terms. The
    library's friction rows 1 to 6 are these six coefficients (in mPa s/bar^n, the published
    Pa s/bar^n times 1000, since the library scales the sum by 1000); rows 7 and 8 (cubic terms)
    are zero.
    """
    dil, ho = visc["dilute"], visc["higher_order"]
    if dil["type"] != "powers_of_Tr" or ho["type"] != "friction_theory":
        raise SystemExit("friction-theory viscosity needs powers_of_Tr and friction_theory")
    if (ho["Na"], ho["Nr"], ho.get("Ni", 1)) != (1, 1, 1) or \
            (ho["Naa"], ho["Nrr"], ho["Nii"]) != (3, 3, 3) or (ho["c1"], ho["c2"]) != (1, 1):
        raise SystemExit("friction-theory exponents differ from the library's fixed ones")
    if dec(ho["T_reduce"]) != fluid["tc"]:
        raise SystemExit("friction-theory reducing temperature differs from Tc")
    rows = []
    for key in ("Aa", "Ar", "Ai", "Aaa", "Adrdr", "Aii"):
        coeffs = [dec(a) * THOUSAND for a in ho[key]]
        if len(coeffs) != 3:
            raise SystemExit("friction coefficient %s needs three values" % key)
        rows.append(coeffs + [Decimal(0), Decimal(0)])
    rows += [[Decimal(0)] * 5] * 2
    w.section("#", "ETA", "VS4", "pure fluid viscosity model", [
        "Published friction-theory viscosity correlation: dilute gas in powers of T/Tc and",
        "friction coefficients of the attractive, repulsive and ideal-gas pressures."])
    write_limits(w, limits)
    w.add(line([1 + len(dil["a"]), 0, 0], "terms in the dilute-gas function, numerator, denominator"))
    w.code("CI0", "pointer to the collision integral (its term is zero)")
    w.value(dec(visc["sigma_eta"]) * Decimal("1e9"), "Lennard-Jones coefficient sigma [nm]")
    w.value(dec(visc["epsilon_over_k"]), "Lennard-Jones coefficient epsilon/kappa [K]")
    w.value([dec(dil["T_reducing"]), Decimal("1e6")], "reducing parameters for T [K], eta (Pa s -> uPa s)")
    w.value([0, Decimal("0.5")], "Chapman-Enskog term (none)")
    for a, t in zip(dil["a"], dil["t"]):
        w.value([dec(a), dec(t)])
    w.add(line([0], "number of terms for the initial density dependence"))
    comments = ["k_a", "k_r (p_r - p_id)", "k_i (p_id)", "k_aa", "k_rr", "k_ii",
                "cubic p_r (none)", "cubic p_a (none)"]
    for row, comment in zip(rows, comments):
        w.value(row, comment)
    w.code("NUL", "closing code")


def write_chung_viscosity(w, visc, limits):
    """VS5: the published method of Chung, Ajlan, Lee and Starling (1988) from the critical
    temperature and volume, acentric factor, dipole moment and association factor the collection
    gives: sigma = 0.809 Vc^(1/3) [Angstrom, Vc in cm3/mol], epsilon/k = Tc/1.2593, reduced
    dipole moment 131.3 mu/sqrt(Vc Tc). The library holds the method's constants; the section
    gives its dilute-gas part (no empirical terms) and its one dense-fluid row."""
    tc = dec(visc["T_critical"])
    vc = Decimal(10) ** 6 / dec(visc["rhomolar_critical"])          # cm3/mol
    sigma_nm = Decimal("0.0809") * vc ** (Decimal(1) / Decimal(3))
    eps_k = tc / Decimal("1.2593")
    mu_r = Decimal("131.3") * dec(visc["dipole_moment_D"]) / (vc * tc).sqrt()
    params = [dec(visc["acentric"]), mu_r, dec(visc["kappa"])]
    w.section("#", "ETA", "VS5", "pure fluid viscosity model", [
        "Published viscosity model: the method of Chung et al. (1988) with the critical point,",
        "acentric factor, dipole moment and association factor given for the fluid."])
    write_limits(w, limits)
    w.add(line([1], "Chung terms (the first is not added)"))
    w.code("CI0", "pointer to the collision integral (not used)")
    w.value(sigma_nm, "sigma = 0.809 Vc^(1/3) [nm]")
    w.value(eps_k, "epsilon/kappa = Tc/1.2593 [K]")
    w.value([1, 1], "reducing parameters for T, eta")
    w.value([0, 0], "(no empirical term)")
    w.add(line([0], "number of terms for the initial density dependence"))
    w.value(params, "acentric factor, reduced dipole moment, association factor")
    w.add(line([1], "dense-fluid rows"))
    w.value([sigma_nm, eps_k] + params)
    w.code("NUL", "closing code")


def write_conductivity(w, fluid, cond, limits, enhancement="TK3", dilute=None, background=None):
    """TC1: lambda = dilute + background + enhancement, W/(m K); the enhancement is a TK3
    section or a form the library carries with its constants (ammonia's "NH3", methane's "CH4").
    dilute = (N1, N2, T0red, L0red, lines) and background = (TBred, DBred, LBred, lines) stand
    for published parts the collection does not carry."""
    dil, res = cond.get("dilute"), cond.get("residual")
    dilute_lines = []
    if dilute:
        n1, n2, t0, l0, dilute_lines = dilute
    elif dil["type"] == "ratio_of_polynomials":
        n1, n2 = len(dil["A"]), len(dil["B"])
        t0 = dec(dil["T_reducing"])
        dilute_lines = [(dec(a), dec(n)) for a, n in zip(dil["A"], dil["n"])]
        dilute_lines += [(dec(b), dec(m)) for b, m in zip(dil["B"], dil["m"])]
    elif dil["type"] == "eta0_and_poly":
        # lambda0 = A0 eta0 [uPa s] + sum A tau^t, tau = Tred/T
        n1, n2 = len(dil["A"]), 0
        t0 = fluid["t_red"]
        if dec(dil["t"][0]) != 0:
            raise SystemExit("the dilute viscosity term must come first")
        dilute_lines = [(dec(dil["A"][0]), Decimal(-97))]
        dilute_lines += [(dec(a), -dec(t)) for a, t in zip(dil["A"][1:], dil["t"][1:])]
    else:
        raise SystemExit("dilute conductivity type %s is not supported" % dil["type"])
    if not dilute:
        l0 = 1

    if background:
        tb, db, lb, coeffs = background
    elif res["type"] == "polynomial":
        # sum B tau^t delta^d, tau = T_reducing/T, delta = rho/rhomass_reducing
        tb = dec(res["T_reducing"])
        db = dec(res["rhomass_reducing"]) / fluid["m"]
        gammas = [0] * len(res["B"])
        ls = [0] * len(res["B"])
        coeffs = res["B"]
    elif res["type"] == "polynomial_and_exponential":
        # sum A tau^t delta^d exp(-gamma delta^l) with the equation of state's reducing values
        tb, db = fluid["t_red"], fluid["d_red"]
        gammas, ls, coeffs = res["gamma"], res["l"], res["A"]
    else:
        raise SystemExit("residual conductivity type %s is not supported" % res["type"])
    if not background:
        lb = 1
        coeffs = [(dec(coeffs[i]), -dec(res["t"][i]), dec(res["d"][i]),
                   background_exponent(gammas[i], ls[i])) for i in range(len(coeffs))]

    w.section("#", "TCX", "TC1", "pure fluid thermal conductivity model", [
        "Published thermal conductivity correlation: dilute gas and residual terms."])
    write_limits(w, limits)
    w.add(line([n1, n2], "terms in the dilute-gas numerator and denominator"))
    w.value([t0, l0], "reducing parameters for T [K] and lambda [W/(m K)]")
    for row in dilute_lines:
        w.value(list(row))
    w.add(line([len(coeffs), 0], "terms in the background numerator and denominator"))
    w.value([tb, db, lb], "reducing parameters for T [K], rho [mol/L], lambda [W/(m K)]")
    for row in coeffs:
        w.value(list(row))
    w.code(enhancement, "pointer to the critical enhancement model")


def background_exponent(gamma, l):
    """l of a background line: the exponent of exp(-Dr^l), 0 for a plain power term."""
    gamma = dec(gamma)
    if gamma not in (0, 1):
        raise SystemExit("background conductivity exponential factor must be 0 or 1")
    return dec(l) if gamma == 1 else Decimal(0)


def write_enhancement(w, fluid, limits, crit=None, q_d=None, info=None):
    """TK3, the simplified Olchowy-Sengers enhancement. nu = 0.63 and, unless published,
    Tref = 1.5 Tred; an ECS fluid takes the usual amplitudes with its published qD."""
    crit = crit or {}
    values = [
        (Decimal("0.63"), "nu (universal exponent)"),
        (dec(crit.get("gamma", Decimal("1.239"))), "gamma (universal exponent)"),
        (dec(crit.get("R0", Decimal("1.03"))), "R0 (universal amplitude)"),
        (Decimal("0.063"), "(not used)"),
        (Decimal(1), "(not used)"),
        (dec(crit.get("zeta0", Decimal("1.94e-10"))), "xi0 (amplitude) [m]"),
        (dec(crit.get("GAMMA", Decimal("0.0496"))), "Gamma (amplitude)"),
        (Decimal(1) / dec(crit["qD"] if "qD" in crit else q_d), "qD^-1 [m]"),
        (dec(crit["T_ref"]) if "T_ref" in crit else Decimal("1.5") * fluid["t_red"],
         "reference temperature [K]"),
    ]
    w.section("#", "AUX", "TK3", "simplified thermal conductivity critical enhancement",
              info or ["Simplified Olchowy-Sengers critical enhancement."])
    write_limits(w, limits)
    w.add(line([9, 0, 0], "number of terms"))
    w.value([1, 1, 1], "reducing parameters for T, rho, lambda")
    for value, comment in values:
        w.value(value, comment)


def shape_terms(poly, dc):
    """c (D/Dc)^k lines of a shape factor published in rho/rho_red."""
    rho_red = kilo(poly["rhomolar_reducing"]) if poly["rhomolar_reducing"] else dc
    rows = []
    for a, t in zip(poly["a"], poly["t"]):
        k = dec(t)
        coeff = dec(a)
        if rho_red != dc:
            if int(k) != k:
                raise SystemExit("shape factor rescaling needs integer exponents")
            coeff = coeff * (dc / rho_red) ** int(k)
        rows.append((coeff, Decimal(0), k, Decimal(0)))
    return rows


def write_ecs(w, fluid, marker, reference, visc_ecs, cond_ecs, sigma_nm, eps_k, limits,
              viscosity_code="VS1", conductivity_code="TC1", info=None):
    psi = shape_terms(visc_ecs["psi"], fluid["dc"]) if visc_ecs else []
    chi = shape_terms(cond_ecs["psi"], fluid["dc"]) if cond_ecs else []
    fint = []
    if cond_ecs and "f_int" in cond_ecs:
        f = cond_ecs["f_int"]
        if dec(f["T_reducing"]) != 1:
            raise SystemExit("f_int must be published in T [K]")
        fint = [(dec(a), dec(t), Decimal(0), Decimal(0)) for a, t in zip(f["a"], f["t"])]
    w.section(marker, "TRN", "ECS", "extended corresponding states model (%s reference)"
              % reference.split(".")[0], [
                  "Extended corresponding states with the published reference fluid, shape",
                  "factors and Lennard-Jones parameters."] if info is None else info)
    write_limits(w, limits)
    w.add("FEQ " + reference)
    w.code(viscosity_code, "model for the reference fluid viscosity")
    w.code(conductivity_code, "model for the reference fluid thermal conductivity")
    w.code("NUL", "no dilute-gas viscosity factor")
    w.add(line([1], "Lennard-Jones flag (1: use the values below)"))
    w.value(sigma_nm, "Lennard-Jones coefficient sigma [nm]")
    w.value(eps_k, "Lennard-Jones coefficient epsilon/kappa [K]")
    w.add(line([len(fint)], "terms in f_int (Eucken factor) = sum c T^e"))
    for row in fint:
        w.value(list(row))
    w.add(line([len(psi), 0, 0], "terms in psi (viscosity shape factor) = sum c (D/Dc)^e"))
    for row in psi:
        w.value(list(row))
    w.add(line([len(chi), 0, 0], "terms in chi (conductivity shape factor) = sum c (D/Dc)^e"))
    for row in chi:
        w.value(list(row))
    w.code("TK3", "pointer to the critical enhancement model")


def supported_viscosity(visc):
    """The published viscosity correlation (the first of a list of alternatives) when the VS1 or
    VS4 section holds its form, else None."""
    if isinstance(visc, list):
        return next((v for v in visc if supported_viscosity(v)), None)
    if isinstance(visc, dict) and visc.get("type") == "Chung":
        return visc
    if not isinstance(visc, dict) or "dilute" not in visc or "higher_order" not in visc:
        return None
    if friction_theory(visc):
        return visc
    if visc["dilute"].get("type") not in ("collision_integral", "kinetic_theory", "powers_of_T"):
        return None
    if visc["higher_order"].get("type") != "modified_Batschinski_Hildebrand":
        return None
    if visc.get("initial_density", {"type": "Rainwater-Friend"})["type"] != "Rainwater-Friend":
        return None
    return visc


def viscosity_form(visc):
    """The section that holds a supported published viscosity correlation."""
    if visc.get("type") == "Chung":
        return "VS5"
    return "VS4" if friction_theory(visc) else "VS1"


def friction_theory(visc):
    return visc["dilute"].get("type") == "powers_of_Tr" and \
        visc["higher_order"].get("type") == "friction_theory" and "initial_density" not in visc


# Published conductivity enhancements that the library carries with their constants, by the
# fluid named in the collection's "hardcoded" entry: no TK3 section, the TC1 section points to
# the library's form.
BUILTIN_ENHANCEMENT = {"Ammonia": "NH3"}


def enhancement_code(crit):
    """TK3 for a simplified Olchowy-Sengers enhancement, the library's own code for a
    published one it carries, TK3 with the usual amplitudes (estimated_enhancement) for one
    the collection names without its constants."""
    if crit.get("type") == "simplified_Olchowy_Sengers" or estimated_enhancement(crit):
        return "TK3"
    return BUILTIN_ENHANCEMENT.get(crit.get("hardcoded"))


def estimated_enhancement(crit):
    return "hardcoded" in crit and crit["hardcoded"] not in BUILTIN_ENHANCEMENT


def supported_conductivity(cond):
    """The published conductivity correlation when the TC1 and TK3 sections hold its form."""
    if not isinstance(cond, dict) or not all(k in cond for k in ("dilute", "residual", "critical")):
        return None
    if cond["dilute"].get("type") not in ("ratio_of_polynomials", "eta0_and_poly"):
        return None
    if cond["residual"].get("type") not in ("polynomial", "polynomial_and_exponential"):
        return None
    if enhancement_code(cond["critical"]) is None:
        return None
    return cond


def ecs_entry(block):
    """The published extended-corresponding-states entry of a transport block, else None."""
    blocks = block if isinstance(block, list) else [block]
    for b in blocks:
        if isinstance(b, dict) and b.get("type") == "ECS" and \
                b["reference_fluid"] in REFERENCE_FILES:
            return b
    return None


def estimated_lennard_jones(fluid):
    """sigma [nm] and epsilon/k [K] from the critical point by the standard relations
    sigma = 0.809 Vc^(1/3) (Angstrom, Vc in cm3/mol) and epsilon/k = Tc/1.2593."""
    vc_cm3 = THOUSAND / fluid["dc"]
    sigma_nm = Decimal("0.0809") * vc_cm3 ** (Decimal(1) / Decimal(3))
    return Decimal(repr(float(sigma_nm))), Decimal(repr(float(fluid["tc"] / Decimal("1.2593"))))


UNIT_SHAPE = {"a": [Decimal(1)], "t": [Decimal(0)], "rhomolar_reducing": None}


# Published correlations that the library carries as fluid-specific routines with all their
# constants (viscosity code of a VS0 section, conductivity code of a TC0 section), for fluids
# whose collection entry names the correlation without its coefficients or has none.
BUILTIN_TRANSPORT = {"CarbonDioxide": ("CO2", None), "Ethylene": ("ETY", "ETY"),
                     "Water": ("H2O", "H2O")}


# Water's published formulations (viscosity of 2008, thermal conductivity of 2011, by the
# International Association for the Properties of Water and Steam). The library evaluates them
# with its own water routines (VS0 and TC0 "H2O", the conductivity's critical enhancement by
# its water form of TK3), which take the coefficients from the file; the collection names the
# formulations without their coefficients, so they are transcribed here from the published
# releases (the tests check the releases' own tables of values). Reducing values: Tc =
# 647.096 K, rho_c = 322 kg/m3, 1 uPa s, 1 mW/(m K).
WATER_T_RED, WATER_RHO_RED = Decimal("647.096"), Decimal(322)
# eta0 = 100 sqrt(Tr) / sum H_i Tr^-i
WATER_VISCOSITY_DILUTE = ["1.67752", "2.20462", "0.6366564", "-0.241605"]
# eta1 = exp(rho_r sum H_ij (1/Tr - 1)^i (rho_r - 1)^j): (i, j, H_ij)
WATER_VISCOSITY_RESIDUAL = [
    (0, 0, "0.520094"), (1, 0, "0.0850895"), (2, 0, "-1.08374"), (3, 0, "-0.289555"),
    (0, 1, "0.222531"), (1, 1, "0.999115"), (2, 1, "1.88797"), (3, 1, "1.26613"),
    (5, 1, "0.120573"), (0, 2, "-0.281378"), (1, 2, "-0.906851"), (2, 2, "-0.772479"),
    (3, 2, "-0.489837"), (4, 2, "-0.25704"), (0, 3, "0.161913"), (1, 3, "0.257399"),
    (0, 4, "-0.0325372"), (3, 4, "0.0698452"), (4, 5, "0.00872102"), (3, 6, "-0.00435673"),
    (5, 6, "-0.000593264")]
# lambda0 = sqrt(Tr) / sum L_k Tr^-k
WATER_CONDUCTIVITY_DILUTE = ["0.002443221", "0.01323095", "0.006770357", "-0.003454586",
                             "0.0004096266"]
# lambda1 = exp(rho_r sum L_ij (1/Tr - 1)^i (rho_r - 1)^j): rows i = 0..4, columns j = 0..5
WATER_CONDUCTIVITY_RESIDUAL = [
    ["1.60397357", "-0.646013523", "0.111443906", "0.102997357", "-0.0504123634", "0.00609859258"],
    ["2.33771842", "-2.78843778", "1.53616167", "-0.463045512", "0.0832827019", "-0.00719201245"],
    ["2.19650529", "-4.54580785", "3.55777244", "-1.40944978", "0.275418278", "-0.0205938816"],
    ["-1.21051378", "1.60812989", "-0.621178141", "0.0716373224", "0", "0"],
    ["-2.7203370", "4.57586331", "-3.18369245", "1.1168348", "-0.19268305", "0.012913842"]]
# Critical enhancement: qD^-1 = 0.4 nm, reference temperature 1.5 Tc (the library's water form
# of TK3 holds xi0 = 0.13 nm, Gamma = 0.06 and the amplitude 177.8514 itself; the values below
# are the formulation's, for the record).
WATER_ENHANCEMENT = {"gamma": Decimal("1.239"), "R0": Decimal("1.01"), "zeta0": Decimal("1.3e-10"),
                     "GAMMA": Decimal("0.06"), "qD": Decimal("2.5e9"),
                     "T_ref": Decimal("1.5") * WATER_T_RED}


def write_water_viscosity(w, fluid, limits):
    """VS0 "H2O": eta = sqrt(Tr)/S0 F (exp(rho_r R)) with the critical factor of 2008 ("I08");
    S0 the close-packed-density terms (a, t) = (H_i, i), R the simple terms (H_ij, i, j), F = 100."""
    w.section("#", "ETA", "VS0", "pure fluid viscosity model", [
        "Published viscosity formulation for water (2008) with its critical enhancement,",
        "evaluated by the library's own routine H2O."])
    write_limits(w, limits)
    w.code("H2O", "fluid-specific correlation")
    w.add(line([0, 0, len(WATER_VISCOSITY_DILUTE), len(WATER_VISCOSITY_RESIDUAL), 0, 0, 0, 0],
               "terms: dilute, initial density, close-packed (dilute sum), simple, ..."))
    w.value([WATER_T_RED, WATER_RHO_RED / fluid["m"], 100],
            "reducing parameters for T [K], rho [mol/L], eta [uPa s]")
    for i, h in enumerate(WATER_VISCOSITY_DILUTE):
        w.value([Decimal(h), i])
    for i, j, h in WATER_VISCOSITY_RESIDUAL:
        w.value([Decimal(h), i, j, 0, 0])
    w.code("I08", "critical enhancement of 2008")


def write_water_conductivity(w, fluid, limits):
    """TC0 "H2O": lambda = sqrt(Tr)/S0 exp(rho_r L) + enhancement, mW/(m K) -> W/(m K)."""
    background = [(Decimal(l), i, j) for i, row in enumerate(WATER_CONDUCTIVITY_RESIDUAL)
                  for j, l in enumerate(row) if Decimal(l) != 0]
    w.section("#", "TCX", "TC0", "pure fluid thermal conductivity model", [
        "Published thermal conductivity formulation for water (2011), evaluated by the",
        "library's own routine H2O; its critical enhancement is the TK3 section (water form)."])
    write_limits(w, limits)
    w.code("H2O", "fluid-specific correlation")
    w.add(line([len(WATER_CONDUCTIVITY_DILUTE), 0, len(background), 0],
               "terms: dilute numerator, denominator, background numerator, denominator"))
    w.value([WATER_T_RED, WATER_RHO_RED / fluid["m"], Decimal("0.001")],
            "reducing parameters for T [K], rho [mol/L], lambda [W/(m K)]")
    for k, l in enumerate(WATER_CONDUCTIVITY_DILUTE):
        w.value([Decimal(l), k, 0, 0, 0])
    for l, i, j in background:
        w.value([l, i, j, 0, 0])
    w.code("TK3", "pointer to the critical enhancement model")


def write_builtin_viscosity(w, code, limits):
    w.section("#", "ETA", "VS0", "pure fluid viscosity model", [
        "Published viscosity correlation, evaluated by the library's own routine %s." % code])
    write_limits(w, limits)
    w.code(code, "fluid-specific correlation")
    w.add(line([0] * 8, "term counts (the routine holds its constants)"))
    w.code("NUL", "closing code")


def write_builtin_conductivity(w, code, limits):
    w.section("#", "TCX", "TC0", "pure fluid thermal conductivity model", [
        "Published conductivity correlation, evaluated by the library's own routine %s." % code])
    write_limits(w, limits)
    w.code(code, "fluid-specific correlation")
    w.add(line([0] * 4, "term counts (the routine holds its constants)"))
    w.code("NUL", "pointer to the critical enhancement model (none)")


# ---------------------------------------------------------------------------------------------
# Published transport that the collection names without its coefficients (carbon dioxide's and
# ethane's dilute-gas conductivity, ethane's viscosity, methane's conductivity, R23's viscosity
# and conductivity): forms and constants in published_transport.py.

def transport_gas_constant_ratio():
    """R23's exponent dG/(R T) takes the publication's R; the library's routine divides by its
    own, so dG is written as dG R_library/R_published."""
    return Decimal(repr(published.R_LIBRARY)) / Decimal(repr(published.R_R23))


def eucken_factor(factor, fluid):
    """L0red of a TC1 dilute part with the Eucken marker -96, which multiplies by eta0 R/M:
    the published factor (W/(m K) per uPa s) times M/R."""
    return Decimal(factor) * fluid["m"] / Decimal(repr(published.R_LIBRARY))


def write_co2_conductivity(w, fluid, data, limits):
    """TC1: dilute part sqrt(Tr)/(L0 + L1/Tr + L2/Tr^2 + L3/Tr^3) mW/(m K) as one numerator term
    and four denominator terms; the background and the TK3 enhancement from the collection."""
    cond = data["TRANSPORT"]["conductivity"]
    lines = [(Decimal(1), Decimal("0.5"))] + [(Decimal(l), Decimal(-k))
                                              for k, l in enumerate(published.CO2_L)]
    write_conductivity(w, fluid, cond, limits, "TK3",
                       dilute=(1, 4, Decimal(published.CO2_TC), Decimal("0.001"), lines))
    write_enhancement(w, fluid, limits, crit=cond["critical"])
    return "TC1 (published)"


def write_ethane_viscosity(w, fluid, data, limits):
    """VS1: dilute gas 12.0085 sqrt(T*)/Omega* with 1/Omega* = sum C_i T*^((i-4)/3), which is
    the CI2 collision integral with epsilon/k = 245 K, as the Chapman-Enskog term
    a1 sqrt(T/T0)/(sigma^2 Omega*), T0 = 245 K, a1 = 12.0085 sigma^2; higher-order part
    15.977 sum_1..9 g delta^r tau^s / (1 + sum_10..11 g delta^r tau^s) as rational numerator and
    denominator terms (tau^s = Tr^-s, Tr = T/305.33, delta = D/6.870)."""
    sigma_nm = dec(data["TRANSPORT"]["viscosity"]["sigma_eta"]) * Decimal("1e9")
    eps_k = Decimal(published.ETHANE_EPS_K)
    terms = [(Decimal(g), -Decimal(s), Decimal(r), Decimal(0), 0)
             for g, r, s in published.ETHANE_ETA_TERMS]
    numerator = terms[:9]
    denominator = [(Decimal(1), Decimal(0), Decimal(0), Decimal(0), 0)] + terms[9:]
    w.section("#", "ETA", "VS1", "pure fluid viscosity model", [
        "Published viscosity correlation: dilute gas with its own collision integral (CI2)",
        "and the rational higher-order part."])
    write_limits(w, limits)
    w.add(line([1], "number of terms associated with the dilute-gas function"))
    w.code("CI2", "pointer to the reduced effective collision cross-section model")
    w.value(sigma_nm, "Lennard-Jones coefficient sigma [nm]")
    w.value(eps_k, "Lennard-Jones coefficient epsilon/kappa [K]")
    w.value([eps_k, 1], "reducing parameters for T, eta")
    w.value([Decimal(published.ETHANE_ETA0_FACTOR) * sigma_nm ** 2, Decimal("0.5")],
            "Chapman-Enskog term (12.0085 sigma^2)")
    w.add(line([0], "number of terms for the initial density dependence"))
    w.add(line([0, 0, len(numerator), len(denominator), 0, 0],
               "residual terms: close-packed, simple, rational num/den, exponential num/den"))
    w.value([Decimal(published.ETHANE_T_RED), Decimal(published.ETHANE_D_RED),
             Decimal(published.ETHANE_ETA_FACTOR)],
            "reducing parameters for T [K], rho [mol/L], eta")
    for row in numerator + denominator:
        w.value(list(row))
    w.code("NUL", "pointer to the viscosity critical enhancement (none)")
    w.section("#", "AUX", "CI2", "reduced effective collision cross-section model", [
        "Published collision integral 1/Omega* = sum c_k (epsilon/(k T))^((4-k)/3)."])
    write_limits(w, limits)
    w.add(line([len(published.FRIEND_C)], "number of terms"))
    for c in published.FRIEND_C:
        w.value(Decimal(c))
    return "VS1"


def write_ethane_conductivity(w, fluid, data, limits):
    """TC1: dilute-gas term 0.276505e-3 eta0 (3.75 - f_int (1.5 - cv0/R)) by the Eucken marker -96
    (the sum before it is f_int = a + b/T*, T* = T/245 K; eta0 is the section's own dilute
    viscosity, the published one); background and TK3 enhancement from the collection."""
    cond = data["TRANSPORT"]["conductivity"]
    lines = [(Decimal(published.ETHANE_FINT[0]), Decimal(0)),
             (Decimal(published.ETHANE_FINT[1]), Decimal(-1)), (Decimal(1), Decimal(-96))]
    dilute = (3, 0, Decimal(published.ETHANE_EPS_K),
              eucken_factor(published.ETHANE_L0_FACTOR, fluid), lines)
    write_conductivity(w, fluid, cond, limits, "TK3", dilute=dilute)
    write_enhancement(w, fluid, limits, crit=cond["critical"])
    return "TC1 (published)"


def write_methane_conductivity(w, fluid, data, limits):
    """TC1 with the library's methane enhancement CH4. Dilute-gas term 0.51828e-3 eta0 (3.75 - f_int
    (1.5 - cv0/R)) by the Eucken marker -96, whose eta0 is the fluid's own (friction-theory)
    dilute viscosity: the denominator terms, fitted, stand for its ratio to the publication's
    eta0. Background 6.29638e-3 (j7 delta^2/delta_s + sum j delta^r tau^s) W/(m K): the j7 term
    first, then the marker -99, which divides the sum so far by the publication's reduced
    saturated-vapour density below Tc at vapour densities (TBred and DBred are its Tc and
    rho_c), then the six power terms."""
    visc = data["TRANSPORT"]["viscosity"]
    dil = visc["dilute"]
    t_dil = float(dil["T_reducing"])

    def eta0_own(T):
        return 1e6 * sum(float(a) * (T / t_dil) ** float(t) for a, t in zip(dil["a"], dil["t"]))

    denominator = published.methane_dilute_denominator(eta0_own, float(limits["tmin"]),
                                                       float(limits["tmax"]))
    lines = [(Decimal(published.METHANE_FINT[0]), Decimal(0)),
             (Decimal(published.METHANE_FINT[1]), Decimal(-1)), (Decimal(1), Decimal(-96))]
    lines += [(Decimal(repr(a)), Decimal(repr(t))) for a, t in denominator]
    dilute = (3, len(denominator), Decimal(published.METHANE_EPS_K),
              eucken_factor(published.METHANE_L0_FACTOR, fluid), lines)
    zero = Decimal(0)
    rows = [(Decimal(published.METHANE_J7), zero, Decimal(2), zero),
            (Decimal(1), zero, zero, Decimal(-99))]
    rows += [(Decimal(j), -Decimal(s), Decimal(r), zero) for j, r, s in published.METHANE_RES_TERMS]
    background = (Decimal(published.METHANE_T_RED), Decimal(published.METHANE_D_RED),
                  Decimal(published.METHANE_RES_FACTOR), rows)
    write_conductivity(w, fluid, {}, limits, "CH4", dilute=dilute, background=background)
    return "TC1 (published, dilute part fitted; enhancement CH4)"


def write_r23_viscosity(w, fluid, data, limits):
    """VS0 "R23": the library's routine takes rhoL, C1, C2, dG, X_max at term positions 2 to 6
    (here the simple-polynomial group), the hyperbolic-cosine centre as the residual reducing
    temperature and density, and the dilute gas 1.25 x 0.021357 sqrt(M T)/(sigma^2 Omega*) from
    the dilute group with the CI1 collision integral ln Omega* = sum a_k (ln T*)^k."""
    p = published.R23_VISCOSITY
    a1 = Decimal(published.R23_ETA0_FACTOR[0]) * Decimal(published.R23_ETA0_FACTOR[1]) * \
        Decimal(published.R23_M).sqrt()
    values = [Decimal(p["rhoL"]), Decimal(p["C1"]), Decimal(p["C2"]),
              Decimal(p["dG"]) * transport_gas_constant_ratio(), Decimal(p["Xmax"])]
    comments = ["rhoL [mol/L]", "C1", "C2", "dG [J/mol] (x R_library/8.31451)", "X_max [uPa s]"]
    w.section("#", "ETA", "VS0", "pure fluid viscosity model", [
        "Published viscosity correlation, evaluated by the library's own routine R23."])
    write_limits(w, limits)
    w.code("R23", "fluid-specific correlation")
    w.add(line([1, 0, 0, len(values), 0, 0, 0, 0],
               "terms: dilute, initial density, close-packed, simple, ..."))
    w.code("CI1", "pointer to the reduced effective collision cross-section model")
    w.value(Decimal(published.R23_SIGMA), "Lennard-Jones coefficient sigma [nm]")
    w.value(Decimal(published.R23_EPS_K), "Lennard-Jones coefficient epsilon/kappa [K]")
    w.value([1, 1], "reducing parameters for T, eta")
    w.value([a1, Decimal("0.5")], "Chapman-Enskog term (1.25 x 0.021357 sqrt(M))")
    w.value([Decimal(published.R23_CRIT_T), Decimal(published.R23_CRIT_D), 1],
            "centre of the critical term: T [K], rho [mol/L]")
    for v, comment in zip(values, comments):
        w.value([v, 0, 0, 0, 0], comment)
    w.code("NUL", "closing code")
    w.section("#", "AUX", "CI1", "reduced effective collision cross-section model", [
        "Published collision integral ln(Omega*) = sum a (ln T*)^t."])
    write_limits(w, limits)
    w.add(line([len(published.R23_OMEGA)], "number of terms"))
    for k, a in enumerate(published.R23_OMEGA):
        w.value([Decimal(a), k])
    return "VS0 R23"


def write_r23_conductivity(w, fluid, data, limits):
    """TC0 "R23": the library's routine takes rhoL, B1, B2, C1, C2, dG, X_max as a(1) to a(7)
    and the hyperbolic-cosine centre as the background reducing temperature and density."""
    p = published.R23_CONDUCTIVITY
    values = [Decimal(p["rhoL"]), Decimal(published.R23_LAMBDA0[0]),
              Decimal(published.R23_LAMBDA0[1]), Decimal(p["C1"]), Decimal(p["C2"]),
              Decimal(p["dG"]) * transport_gas_constant_ratio(), Decimal(p["Xmax"])]
    comments = ["rhoL [mol/L]", "B1 [mW/(m K)]", "B2 [mW/(m K2)]", "C1", "C2",
                "dG [J/mol] (x R_library/8.31451)", "X_max [mW/(m K)]"]
    w.section("#", "TCX", "TC0", "pure fluid thermal conductivity model", [
        "Published conductivity correlation, evaluated by the library's own routine R23."])
    write_limits(w, limits)
    w.code("R23", "fluid-specific correlation")
    w.add(line([len(values), 0, 0, 0], "terms: dilute numerator, denominator, background ..."))
    w.value([Decimal(published.R23_CRIT_T), Decimal(published.R23_CRIT_D), 1],
            "centre of the critical term: T [K], rho [mol/L]")
    for v, comment in zip(values, comments):
        w.value([v, 0, 0, 0, 0], comment)
    w.code("NUL", "pointer to the critical enhancement model (in the routine)")
    return "TC0 R23 (published, library routines)"


def write_published_transport(w, fluid, data, limits):
    """Viscosity and conductivity of a fluid of PUBLISHED_TRANSPORT: its own writers, or the
    viscosity as for any other fluid (carbon dioxide's library routine, methane's friction
    theory); then the alternative model for mixtures on the mixture reference fluid."""
    name = data["INFO"]["NAME"]
    visc_writer, cond_writer, lj = PUBLISHED_TRANSPORT[name]
    visc = data["TRANSPORT"]["viscosity"]
    if visc_writer:
        visc_text = visc_writer(w, fluid, data, limits)
    elif name in BUILTIN_TRANSPORT:
        write_builtin_viscosity(w, BUILTIN_TRANSPORT[name][0], limits)
        visc_text = "VS0 %s (library routine)" % BUILTIN_TRANSPORT[name][0]
    else:
        write_friction_viscosity(w, fluid, visc, limits)
        visc_text = "VS4"
    cond_text = cond_writer(w, fluid, data, limits)
    if lj:
        sigma_nm, eps_k = lj
    else:
        sigma_nm, eps_k = dec(visc["sigma_eta"]) * Decimal("1e9"), dec(visc["epsilon_over_k"])
    write_ecs(w, fluid, "@", MIXTURE_REFERENCE, None, None, sigma_nm, eps_k, limits)
    return "%s + %s | @TRN ECS (NITROGEN.FLD)" % (visc_text, cond_text)


# Writers of the published parts by collection name: (viscosity, conductivity, Lennard-Jones
# parameters sigma [nm] and epsilon/k [K] for the mixtures' ECS section where the collection has
# none).
PUBLISHED_TRANSPORT = {
    "CarbonDioxide": (None, write_co2_conductivity, None),
    "Ethane": (write_ethane_viscosity, write_ethane_conductivity, None),
    "Methane": (None, write_methane_conductivity, None),
    "R23": (write_r23_viscosity, write_r23_conductivity,
            (Decimal(published.R23_SIGMA), Decimal(published.R23_EPS_K))),
}


def write_transport(w, fluid, data, limits):
    """Viscosity and conductivity sections: the published correlation where the sections hold
    its form (or the library has it as a routine of its own), else the published
    extended-corresponding-states data, else extended corresponding states on R134a with
    Lennard-Jones parameters estimated from the critical point and unit shape factors. Returns
    the README text of the choice."""
    if data["INFO"]["NAME"] in PUBLISHED_TRANSPORT:
        return write_published_transport(w, fluid, data, limits)
    transport = data.get("TRANSPORT", {})
    visc_code, cond_code = BUILTIN_TRANSPORT.get(data["INFO"]["NAME"], (None, None))
    visc_own = None if visc_code else supported_viscosity(transport.get("viscosity"))
    cond_own = None if cond_code else supported_conductivity(transport.get("conductivity"))
    visc_held, cond_held = bool(visc_own or visc_code), bool(cond_own or cond_code)
    visc_ecs = None if visc_held else ecs_entry(transport.get("viscosity"))
    cond_ecs = None if cond_held else ecs_entry(transport.get("conductivity"))
    lj_source = visc_own if visc_own and "sigma_eta" in visc_own else visc_ecs
    if lj_source is None:
        # published parameters of a correlation whose form the sections do not hold
        blocks = transport.get("viscosity")
        blocks = blocks if isinstance(blocks, list) else [blocks]
        lj_source = next((b for b in blocks if isinstance(b, dict) and "sigma_eta" in b), None)
    estimated = lj_source is None
    if estimated:
        sigma_nm, eps_k = estimated_lennard_jones(fluid)
    else:
        sigma_nm = dec(lj_source["sigma_eta"]) * Decimal("1e9")
        eps_k = dec(lj_source["epsilon_over_k"])
    visc_form = viscosity_form(visc_own) if visc_own else "VS1"
    if visc_own and visc_form == "VS4":
        write_friction_viscosity(w, fluid, visc_own, limits)
    elif visc_own and visc_form == "VS5":
        write_chung_viscosity(w, visc_own, limits)
    elif visc_own:
        write_viscosity(w, fluid, visc_own, limits)
    if visc_code == "H2O":
        write_water_viscosity(w, fluid, limits)
    elif visc_code:
        write_builtin_viscosity(w, visc_code, limits)
    if cond_own:
        enhancement = enhancement_code(cond_own["critical"])
        write_conductivity(w, fluid, cond_own, limits, enhancement)
        if estimated_enhancement(cond_own["critical"]):
            write_enhancement(w, fluid, limits, q_d=ESTIMATED_Q_D, info=[
                "Simplified Olchowy-Sengers critical enhancement, ESTIMATED: the published",
                "enhancement's constants are not in the collection; the usual amplitudes."])
        elif enhancement == "TK3":
            write_enhancement(w, fluid, limits, crit=cond_own["critical"])
    if cond_code == "H2O":
        write_water_conductivity(w, fluid, limits)
        write_enhancement(w, fluid, limits, crit=WATER_ENHANCEMENT)
    elif cond_code:
        write_builtin_conductivity(w, cond_code, limits)
    own = (visc_form if visc_own else "VS0 " + str(visc_code)) + " + " + \
        ("TC1" if cond_own else "TC0 " + str(cond_code))
    if visc_held and cond_held:
        # Alternative model for mixtures: mapped onto the mixture reference fluid.
        write_ecs(w, fluid, "@", MIXTURE_REFERENCE, None, None, sigma_nm, eps_k, limits,
                  info=None if not estimated else ESTIMATED_TEXT)
        return "%s (published) | @TRN ECS (NITROGEN.FLD%s)" % (
            own, ", estimated LJ" if estimated else "")
    references = {e["reference_fluid"] for e in (visc_ecs, cond_ecs) if e}
    if len(references) > 1:
        raise SystemExit("viscosity and conductivity name different reference fluids")
    if references:
        ref_file = REFERENCE_FILES[references.pop()]
    else:
        ref_file = REFERENCE_FILES["R134a"]
    visc_shape = visc_ecs or (None if visc_held else {"psi": UNIT_SHAPE})
    cond_shape = cond_ecs or (None if cond_held else {"psi": UNIT_SHAPE})
    comment = None
    if estimated:
        comment = ESTIMATED_TEXT
    elif not (visc_ecs or cond_ecs or visc_own):
        comment = ["ESTIMATED: the published correlation has a form these sections do not hold;",
                   "its Lennard-Jones parameters with unit shape factors."]
    write_ecs(w, fluid, "#", ref_file, visc_shape, cond_shape, sigma_nm, eps_k, limits,
              info=comment)
    if not cond_held:
        q_d = dec(cond_ecs["q_D"]) if cond_ecs else ESTIMATED_Q_D
        write_enhancement(w, fluid, limits, q_d=q_d)
    unheld = "ECS (estimated)" if estimated else "ECS (published LJ, unit shape)"
    parts = ["%s (published)" % visc_form if visc_own else "VS0 %s (library routine)" % visc_code
             if visc_code else "ECS (published)" if visc_ecs else unheld,
             ("TC1 (published, estimated enhancement)"
              if estimated_enhancement(cond_own["critical"]) else "TC1 (published)")
             if cond_own else "TC0 %s (library routine)" % cond_code
             if cond_code else "ECS (published)" if cond_ecs else unheld]
    return "%s + %s | #TRN ECS (%s)" % (parts[0], parts[1], ref_file)


# Cut-off wave number of an estimated critical enhancement [1/m].
ESTIMATED_Q_D = Decimal("2e9")

ESTIMATED_TEXT = ["ESTIMATED: no published transport data in a form these sections hold;",
                  "Lennard-Jones parameters from the critical point (sigma = 0.809 Vc^(1/3),",
                  "epsilon/k = Tc/1.2593), unit shape factors."]


# ---------------------------------------------------------------------------------------------
# Header and assembly

def formula(text):
    """C_{1}Cl_{1}F_{2}H_{1} -> CClF2H."""
    return text.replace("_{1}", "").replace("_{", "").replace("}", "")


def write_header(w, spec, data, fluid):
    info = data["INFO"]
    env = info.get("ENVIRONMENTAL", {})
    w.add(spec["short"].ljust(40) + " !short name")
    w.add(info["CAS"].ljust(12) + " ".ljust(28) + " !CAS number")
    w.add(spec["full"].ljust(40) + " !full name")
    w.add(("%s {%s}" % (spec["synonym"], formula(info["FORMULA"]))).ljust(40)
          + " !synonym {chemical formula}")
    w.add(spec["desc"].ljust(40) + " !description")
    w.value(fluid["m"], "molar mass [g/mol]")
    w.value(fluid["ttp"], "triple-point temperature [K]")
    w.value(fluid["tnbp"], "normal boiling point [K]")
    w.value(fluid["tc"], "critical temperature [K]")
    w.value(fluid["pc"], "critical pressure [kPa]")
    w.value(fluid["dc"], "critical density [mol/L]")
    w.value(fluid["acentric"], "acentric factor")
    w.value(Decimal(spec["dipole"]), "dipole moment [debye]")
    w.code(spec["ref"], "default reference state")
    w.code(FILE_VERSION, "version number")
    w.add(spec["family"].ljust(22) + " :FAMILY: family")
    if env.get("ASHRAE34") and env["ASHRAE34"] != "UNKNOWN":
        w.add(env["ASHRAE34"].ljust(22) + " :SAFETY: safety class (ASHRAE 34)")
    if "GWP100" in env and dec(env["GWP100"]) >= 0:
        w.add(num(dec(env["GWP100"])).ljust(22) + " :GWP: global warming potential (100 yr)")
    if "ODP" in env and dec(env["ODP"]) >= 0:
        w.add(num(dec(env["ODP"])).ljust(22) + " :ODP: ozone depletion potential")
    w.add("")      # the blank line that ends the keyed lines


def fluid_constants(data):
    eos = data["EOS"][0]
    crit = data["STATES"]["critical"]
    triple = data["STATES"]["triple_liquid"]
    red = eos["STATES"]["reducing"]
    return dict(
        m=clean(eos["molar_mass"]) * THOUSAND,
        ttp=dec(eos["Ttriple"]),
        ptp=kilo(triple["p"]),
        dtp=kilo(triple["rhomolar"]),
        tc=dec(crit["T"]), pc=kilo(crit["p"]), dc=kilo(crit["rhomolar"]),
        t_red=dec(red["T"]), d_red=kilo(red["rhomolar"]),
        r=dec(eos["gas_constant"]),
        acentric=dec(eos["acentric"]),
    )


def build(spec, data):
    eos = data["EOS"][0]
    fluid = fluid_constants(data)
    fluid["short"] = spec["short"]
    first, second, third = residual_terms(eos)
    if len(first) + len(second) + len(third) > 56:
        raise SystemExit("more than 56 equation-of-state terms")
    cp = ideal_gas_cp(eos, fluid["t_red"])
    if len(cp[1]) + len(cp[2]) > 20:
        raise SystemExit("more than 20 ideal-gas terms")
    model = eos_model(fluid, first, second, third)
    if fluid["ptp"] < Decimal("101.325"):
        fluid["tnbp"] = Decimal(repr(normal_boiling_point(model, data["ANCILLARIES"])))
    else:
        # no liquid at atmospheric pressure (carbon dioxide): the triple point stands in
        fluid["tnbp"] = fluid["ttp"]
    # The collection's triple-point liquid state is the lowest state of the equation's range;
    # where the published range starts above the triple point (R114 at 273.15 K, R124, R13,
    # R14, R21, R236ea, R40, ammonia) it lies at that temperature, which then becomes the
    # equation's lower limit and its "triple point"; the header keeps the true triple point.
    fluid["tlow"] = dec(data["STATES"]["triple_liquid"]["T"])
    pmax = kilo(eos["p_max"])
    # Upper density limit: liquid density at the lower temperature limit and the upper
    # pressure limit.
    dmax = model.density(float(fluid["tlow"]), float(pmax), float(fluid["dtp"]))
    if not dmax > float(fluid["dtp"]):
        raise SystemExit("upper density limit %r below the triple-point liquid density" % dmax)
    limits = dict(tmin=fluid["tlow"], tmax=dec(eos["T_max"]), pmax=pmax,
                  dmax=Decimal(repr(dmax)))

    w = Writer()
    write_header(w, spec, data, fluid)
    write_eos(w, fluid, first, second, third, limits)
    write_cpp(w, fluid, limits, cp)
    transport = write_transport(w, fluid, data, limits)
    write_surface_tension(w, data, limits)
    write_melting(w, data)
    write_ancillaries(w, data)
    w.add("")
    w.add("")
    w.add("#END")
    return w.text(), transport


def apply_corrections(source, data):
    for path, published, corrected in CORRECTIONS.get(source, []):
        node = data
        for key in path[:-1]:
            node = node[key]
        if node[path[-1]] != published:
            raise SystemExit("%s: %s is no longer %s; review the correction" %
                             (source, "/".join(map(str, path)), published))
        node[path[-1]] = corrected


def default_coefficients(root):
    """../shared/data/coefficients as seen from the repository or from its parent folders."""
    for folder in [root] + list(root.parents):
        candidate = folder.parent / "shared" / "data" / "coefficients"
        if candidate.is_dir():
            return candidate
    return root.parent / "shared" / "data" / "coefficients"


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--coefficients", type=Path, default=default_coefficients(root))
    parser.add_argument("--out", type=Path, default=root / "data" / "fluids")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for spec in FLUIDS:
        with open(args.coefficients / spec["src"]) as f:
            data = json.load(f, parse_float=Decimal)
        apply_corrections(spec["src"], data)
        text, transport = build(spec, data)
        with open(args.out / spec["file"], "w", newline="\n") as f:
            f.write(text)
        print("%-13s %s" % (spec["file"], transport))
    for alias, target in ALIASES.items():
        link = args.out / (alias + ".FLD")
        if link.is_symlink() or link.exists():
            link.unlink()
        link.symlink_to(target)


if __name__ == "__main__":
    main()
