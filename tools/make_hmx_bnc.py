#!/usr/bin/env python3
"""Writes the mixture-parameter file data/fluids/HMX.BNC from the published binary parameters.

Usage:  tools/make_hmx_bnc.py [--coefficients DIR] [--fluids DIR] [--out FILE]

Defaults: ../shared/data/coefficients (relative to the repository root), data/fluids and
data/fluids/HMX.BNC. Standard library only.

Pairs: every pair of binary_pairs.json whose two fluids both have a fluid file in the fluids
folder. Each pair header names the two fluids by their CAS numbers with dashes (line 2 of the
fluid files), which the library keys to the same integer as the fluid file's own identifier,
in the order of the publication (a mixture that lists them the other way round is handled as a
reversed pair by the library).

Reducing functions. The library's reducing temperature of a pair of class KW/XR is the
quadratic form

    T_red = sum_i x_i^2 T_i + sum_{i<j} 2 bT gT T_ij x_i x_j (x_i + x_j) / (bT^2 x_i + x_j),
    T_ij = sqrt(T_i T_j),

and likewise the reducing volume with bV, gV and V_ij = (rho_i^(-1/3) + rho_j^(-1/3))^3 / 8.
Published pairs in that form are written as they stand. Pairs published in the linear form with
excess terms,

    T_red = sum_i x_i T_i + sum_{i<j} x_i x_j xi_ij,  v_red = sum_i x_i v_i + sum_{i<j} x_i x_j zeta_ij,

are converted exactly: since sum_k x_k = 1, sum_i x_i T_i = sum_i x_i^2 T_i + sum_{i<j} (T_i + T_j)
x_i x_j, so the linear form equals the quadratic form with

    bT = bV = 1,  gT = (T_i + T_j + xi_ij) / (2 T_ij),  gV = (v_i + v_j + zeta_ij) / (2 V_ij),

(with bT = 1 the factor (x_i + x_j)/(x_i + x_j) is 1). T_i and rho_i = 1/v_i are the reducing
values of each fluid's equation of state exactly as its fluid file gives them (the values the
library reduces with); zeta is converted from m3/mol to dm3/mol. gT and gV are computed in
60-digit decimal arithmetic and written as the shortest text of their correctly rounded double.

Departure functions: "Exponential" terms n tau^t delta^d exp(-delta^l) are group-1 rows
"n t d l" (l = 0: no exponential); "GERG-2008" power terms are group-1 rows with l = 0 and its
exponential terms group-2 rows "n t d eta epsilon beta gamma". Each function gets the model code
of its first alias of three characters starting "KW", or a new code "KW" + letter; a pair with a
departure function is written "KWx bT gT bV gV F 0", one without (F = 0 and no function)
"XR0 bT gT bV gV 0 0". Two further models are always written: "XR0" (reducing functions only,
no terms) and "LJ6" (the generalized HFC departure function under the parameter names of the
Lennard-Jones type rule), which the library uses for estimated pairs.
"""

import argparse
import json
import os
from decimal import Decimal, getcontext

getcontext().prec = 60

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def shortest(value):
    """Shortest text that reads back as the double nearest to value."""
    return repr(float(value))


def fluid_files(folder):
    """CAS number -> (file name, short name, reducing T [K], reducing density [mol/dm3])."""
    fluids = {}
    for name in sorted(os.listdir(folder)):
        if not name.upper().endswith(".FLD"):
            continue
        with open(os.path.join(folder, name), encoding="ascii") as f:
            lines = f.read().splitlines()
        cas = lines[1][:12].strip()
        short = lines[0].split("!")[0].strip()
        reducing = [l for l in lines if "!reducing parameters" in l]
        t_red, d_red = reducing[0].split("!")[0].split()[:2]
        fluids[cas] = (name, short, Decimal(t_red), Decimal(d_red))
    return fluids


def quadratic_from_linear(fluid_i, fluid_j, xi, zeta_m3):
    """Exact quadratic-form parameters of a linear rule with excess terms."""
    t_i, t_j = fluid_i[2], fluid_j[2]
    v_i, v_j = 1 / fluid_i[3], 1 / fluid_j[3]
    t_ij = (t_i * t_j).sqrt()
    third = Decimal(1) / Decimal(3)
    v_ij = (v_i ** third + v_j ** third) ** 3 / 8
    gamma_t = (t_i + t_j + Decimal(repr(xi))) / (2 * t_ij)
    gamma_v = (v_i + v_j + Decimal(repr(zeta_m3)) * 1000) / (2 * v_ij)
    return Decimal(1), gamma_t, Decimal(1), gamma_v


def model_codes(functions):
    codes, taken = {}, set()
    for f in functions:
        for alias in f.get("aliases", []):
            if len(alias) == 3 and alias.startswith("KW"):
                codes[f["Name"]] = alias
                taken.add(alias)
                break
    letters = iter("ABCDEFGHIJKLMNOPQUVWXYZ")
    for f in functions:
        if f["Name"] not in codes:
            code = "KW" + next(letters)
            while code in taken:
                code = "KW" + next(letters)
            codes[f["Name"]] = code
            taken.add(code)
    return codes


def term_rows(function):
    """Group-1 and group-2 rows of a departure function."""
    n, t, d = function["n"], function["t"], function["d"]
    if function["type"] == "Exponential":
        return [(n[k], t[k], d[k], function["l"][k]) for k in range(len(n))], []
    power = function["Npower"]
    group1 = [(n[k], t[k], d[k], 0) for k in range(power)]
    group2 = [(n[k], t[k], d[k], function["eta"][k], function["epsilon"][k], function["beta"][k],
               function["gamma"][k]) for k in range(power, len(n))]
    return group1, group2


def number(v):
    return str(v) if isinstance(v, int) else shortest(v)


KW_NAMES = ["BetaT", "GammaT", "BetaV", "GammaV", "Fij", "not used"]
LJ_NAMES = ["Zeta", "Xi", "Fij", "Exp_i", "Exp_j", "not used"]


def model_block(code, description, names, defaults, group1, group2):
    lines = ["#MXM", f"{code}  {description}",
             "?Departure function transcribed from the published coefficients by tools/make_hmx_bnc.py.",
             "!",
             " ".join(f"{name:<8}" for name in names),
             " " + " ".join(number(v) for v in defaults),
             f" {len(group1)} 4 0 {len(group2)} 7 0 0"]
    lines += [" " + " ".join(number(v) for v in row) for row in group1 + group2]
    return lines


def build(coefficients, fluids_dir):
    with open(os.path.join(coefficients, "binary_pairs.json"), encoding="utf-8") as f:
        pairs = json.load(f)
    with open(os.path.join(coefficients, "departure_functions.json"), encoding="utf-8") as f:
        functions = json.load(f)
    fluids = fluid_files(fluids_dir)
    codes = model_codes(functions)
    out = ["HMX             !mixture model of this file",
           "4.0             !version number",
           "Binary-pair parameters and departure functions of the project's fluids, written by",
           "tools/make_hmx_bnc.py from the published mixture parameters; do not edit by hand.",
           "",
           "#BNC            !binary-pair section",
           "BNC  binary pairs",
           "?Reducing parameters betaT, gammaT, betaV, gammaV and departure factor F of each pair.",
           "!"]
    for pair in pairs:
        a, b = fluids.get(pair["CAS1"]), fluids.get(pair["CAS2"])
        if a is None or b is None:
            continue
        if "xi" in pair:
            bt, gt, bv, gv = quadratic_from_linear(a, b, pair["xi"], pair["zeta"])
            form = "linear rule with excess terms, converted to the quadratic form"
        else:
            bt, gt, bv, gv = (Decimal(repr(pair[k])) for k in ("betaT", "gammaT", "betaV", "gammaV"))
            form = "quadratic reducing functions"
        function = pair.get("function")
        code = codes[function] if function else "XR0"
        factor = pair["F"] if function else 0
        out.append(f"?{a[1]}/{b[1]}: published {form}"
                   + (f"; departure function {function}." if function else "; no departure function."))
        out.append(f"{pair['CAS1']}/{pair['CAS2']}")
        out.append(f"{code}  " + " ".join(shortest(v) for v in (bt, gt, bv, gv)) + f" {number(factor)} 0")
        out.append("!")
    out.append("")
    by_name = {f["Name"]: f for f in functions}
    for f in functions:
        group1, group2 = term_rows(f)
        out += model_block(codes[f["Name"]], f"departure function {f['Name']}", KW_NAMES, [1, 1, 1, 1, 1, 0],
                           group1, group2)
    out += model_block("XR0", "reducing functions only, no departure function", KW_NAMES, [1, 1, 1, 1, 0, 0], [], [])
    group1, group2 = term_rows(by_name["GeneralizedHFC"])
    out += model_block("LJ6", "linear reducing rule with excess terms; generalized HFC departure function",
                       LJ_NAMES, [0, 0, 0, 1, 1, 0], group1, group2)
    out.append("#END")
    return "\n".join(out) + "\n"


def default_coefficients():
    """../shared/data/coefficients as seen from the repository or from its parent folders."""
    folder = ROOT
    while True:
        candidate = os.path.join(os.path.dirname(folder), "shared", "data", "coefficients")
        if os.path.isdir(candidate) or os.path.dirname(folder) == folder:
            return candidate
        folder = os.path.dirname(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--coefficients", default=default_coefficients())
    parser.add_argument("--fluids", default=os.path.join(ROOT, "data", "fluids"))
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "fluids", "HMX.BNC"))
    args = parser.parse_args()
    text = build(args.coefficients, args.fluids)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
