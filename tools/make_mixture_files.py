#!/usr/bin/env python3
"""Writes the predefined mixture files (data/mixtures/*.MIX) of the refrigerant blends.

Usage:  tools/make_mixture_files.py [--fluids DIR] [--out DIR]

Defaults: data/fluids and data/mixtures. Standard library only.

Each blend is given by its nominal composition in mass fractions (the designations of the
refrigerant standard). The file holds mole fractions, computed with the molar masses of the
fluid files in 60-digit decimal arithmetic, normalised, and written as the shortest text of
their doubles. The component lines name the fluid files without a folder, so the file search
finds them in the "fluids" folder beside the "mixtures" folder, or below the search path.

The critical point of a blend (line 2) is the one of its mixture model at the nominal
composition as found by the library's phase envelope (CRITICAL below; a new blend needs its
entry there). The first number of line 2, which the library reads and does not use, is the
blend's molar mass.
"""

import argparse
from decimal import Decimal, getcontext
from pathlib import Path

getcontext().prec = 60

# component keys -> fluid files
FILES = {"R32": "R32.FLD", "R125": "R125.FLD", "R134a": "R134A.FLD", "R143a": "R143A.FLD",
         "R1234yf": "R1234YF.FLD", "R1234ze(E)": "R1234ZEE.FLD", "R22": "R22.FLD",
         "R290": "PROPANE.FLD", "R600a": "ISOBUTAN.FLD", "R600": "BUTANE.FLD",
         "R601": "PENTANE.FLD", "R601a": "IPENTANE.FLD", "R744": "CO2.FLD", "R227ea": "R227EA.FLD",
         "R152a": "R152A.FLD", "R13I1": "CF3I.FLD", "R12": "R12.FLD", "R115": "R115.FLD",
         "R23": "R23.FLD", "R13": "R13.FLD", "R116": "R116.FLD", "R170": "ETHANE.FLD",
         "R1270": "PROPYLEN.FLD", "RE170": "DME.FLD", "R124": "R124.FLD", "R142b": "R142B.FLD",
         "R218": "R218.FLD"}

# Nominal compositions, mass per cent, in the order of the designation.
BLENDS = {
    "R404A": [("R125", "44"), ("R143a", "52"), ("R134a", "4")],
    "R407A": [("R32", "20"), ("R125", "40"), ("R134a", "40")],
    "R407B": [("R32", "10"), ("R125", "70"), ("R134a", "20")],
    "R407C": [("R32", "23"), ("R125", "25"), ("R134a", "52")],
    "R407F": [("R32", "30"), ("R125", "30"), ("R134a", "40")],
    "R408A": [("R125", "7"), ("R143a", "46"), ("R22", "47")],
    "R409A": [("R22", "60"), ("R124", "25"), ("R142b", "15")],
    "R410A": [("R32", "50"), ("R125", "50")],
    "R410B": [("R32", "45"), ("R125", "55")],
    "R417A": [("R125", "46.6"), ("R134a", "50"), ("R600", "3.4")],
    "R422A": [("R125", "85.1"), ("R134a", "11.5"), ("R600a", "3.4")],
    "R422D": [("R125", "65.1"), ("R134a", "31.5"), ("R600a", "3.4")],
    "R427A": [("R32", "15"), ("R125", "25"), ("R143a", "10"), ("R134a", "50")],
    "R434A": [("R125", "63.2"), ("R143a", "18"), ("R134a", "16"), ("R600a", "2.8")],
    "R436A": [("R290", "56"), ("R600a", "44")],
    "R438A": [("R32", "8.5"), ("R125", "45"), ("R134a", "44.2"), ("R600", "1.7"),
              ("R601a", "0.6")],
    "R448A": [("R32", "26"), ("R125", "26"), ("R1234yf", "20"), ("R134a", "21"),
              ("R1234ze(E)", "7")],
    "R449A": [("R32", "24.3"), ("R125", "24.7"), ("R1234yf", "25.3"), ("R134a", "25.7")],
    "R450A": [("R134a", "42"), ("R1234ze(E)", "58")],
    "R452A": [("R32", "11"), ("R125", "59"), ("R1234yf", "30")],
    "R452B": [("R32", "67"), ("R125", "7"), ("R1234yf", "26")],
    "R454A": [("R32", "35"), ("R1234yf", "65")],
    "R454B": [("R32", "68.9"), ("R1234yf", "31.1")],
    "R454C": [("R32", "21.5"), ("R1234yf", "78.5")],
    "R455A": [("R744", "3"), ("R32", "21.5"), ("R1234yf", "75.5")],
    "R466A": [("R32", "49"), ("R125", "11.5"), ("R13I1", "39.5")],
    "R500": [("R12", "73.8"), ("R152a", "26.2")],
    "R502": [("R22", "48.8"), ("R115", "51.2")],
    "R503": [("R23", "40.1"), ("R13", "59.9")],
    "R507A": [("R125", "50"), ("R143a", "50")],
    "R508A": [("R23", "39"), ("R116", "61")],
    "R508B": [("R23", "46"), ("R116", "54")],
    "R513A": [("R1234yf", "56"), ("R134a", "44")],
    "R513B": [("R1234yf", "58.5"), ("R134a", "41.5")],
    "R515A": [("R1234ze(E)", "88"), ("R227ea", "12")],
    "R515B": [("R1234ze(E)", "91.1"), ("R227ea", "8.9")],
    "R516A": [("R1234yf", "77.5"), ("R134a", "8.5"), ("R152a", "14")],
}

# Critical point (K, kPa, mol/dm3) of the mixture model at the nominal composition, found on the
# library's phase envelope (HMX.BNC of this repository); R410A 344.49 K and 4901 kPa, R404A
# 345.27 K and 3735 kPa agree with the published values of the blends.
CRITICAL = {
    "R404A": ("345.27", "3734.9", "4.9865"),
    "R407A": ("355.40", "4513.9", "5.5218"),
    "R407B": ("347.90", "4111.2", "5.1463"),
    "R407C": ("359.29", "4639.3", "5.6150"),
    "R407F": ("355.75", "4749.2", "5.7965"),
    "R408A": ("356.53", "4294.1", "5.5842"),
    "R409A": ("382.72", "4760.4", "5.2193"),
    "R410A": ("344.49", "4901.2", "6.3243"),
    "R410B": ("343.96", "4811.7", "6.2121"),
    "R417A": ("358.58", "3897.1", "4.8642"),
    "R422A": ("343.58", "3664.5", "4.7553"),
    "R422D": ("351.26", "3798.7", "4.8238"),
    "R427A": ("358.64", "4412.1", "5.4193"),
    "R434A": ("347.12", "3733.0", "4.8506"),
    "R436A": ("389.04", "4272.8", "4.4645"),
    "R438A": ("357.21", "4187.9", "5.1217"),
    "R448A": ("355.94", "4605.2", "5.6017"),
    "R449A": ("355.64", "4516.5", "5.3690"),
    "R450A": ("378.53", "3897.1", "4.6020"),
    "R452A": ("348.25", "3983.8", "4.6094"),
    "R452B": ("350.32", "5246.3", "6.9293"),
    "R454A": ("356.71", "4720.0", "5.6366"),
    "R454B": ("351.43", "5304.1", "7.0547"),
    "R454C": ("360.79", "4370.5", "5.0520"),
    "R455A": ("358.78", "4601.9", "5.1733"),
    "R466A": ("351.17", "5343.8", "6.9089"),
    "R500": ("374.63", "4157.9", "4.9893"),
    "R502": ("355.43", "4053.4", "5.1715"),
    "R503": ("290.95", "4229.6", "6.3514"),
    "R507A": ("343.77", "3704.9", "4.9643"),
    "R508A": ("283.59", "3695.8", "5.7225"),
    "R508B": ("284.54", "3816.5", "6.0216"),
    "R513A": ("368.56", "3655.1", "4.4604"),
    "R513B": ("368.42", "3639.0", "4.4409"),
    "R515A": ("381.53", "3573.7", "4.2871"),
    "R515B": ("381.79", "3590.3", "4.3052"),
    "R516A": ("370.32", "3650.6", "4.5073"),
}


def header_values(path):
    """Molar mass, Tc, pc, Dc of a fluid file's header (lines 6, 9, 10, 11)."""
    lines = path.read_text().splitlines()
    value = [Decimal(lines[k].split("!")[0].split()[0]) for k in (5, 8, 9, 10)]
    return value


def mole_fractions(components, fluids):
    moles = [Decimal(w) / fluids[FILES[key]][0] for key, w in components]
    total = sum(moles)
    return [m / total for m in moles]


def shortest(value):
    return repr(float(value))


def build(name, components, fluids):
    files = [FILES[key] for key, _ in components]
    x = mole_fractions(components, fluids)
    described = "/".join(key for key, _ in components) + " " + \
        "/".join(w for _, w in components) + " % by mass"
    if name not in CRITICAL:
        raise SystemExit("%s: no critical point; find it on the library's phase envelope" % name)
    tc, pc, dc = (Decimal(v) for v in CRITICAL[name])
    lines = ["%s (%s)" % (name, described),
             "%s  %s  %s  %s" % (shortest(sum(xi * fluids[f][0] for xi, f in zip(x, files))),
                                 shortest(tc), shortest(pc), shortest(dc)),
             str(len(files))]
    lines += files
    lines.append("  ".join(shortest(xi) for xi in x))
    lines.append("0")
    return "\n".join(lines) + "\n"


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fluids", type=Path, default=root / "data" / "fluids")
    parser.add_argument("--out", type=Path, default=root / "data" / "mixtures")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    fluids = {f: header_values(args.fluids / f) for f in set(FILES.values())}
    for name, components in BLENDS.items():
        with open(args.out / (name + ".MIX"), "w", newline="\n") as f:
            f.write(build(name, components, fluids))


if __name__ == "__main__":
    main()
