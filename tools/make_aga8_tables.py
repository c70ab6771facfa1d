#!/usr/bin/env python3
"""Writes the AGA8 detail-characterization tables into the library (src/library/mixture/aga8_published_tables.cpp).

Usage:  tools/make_aga8_tables.py [--json FILE] [--out FILE]

FILE defaults: ../shared/data/aga8/aga8_detail.json (relative to the repository root) and
src/library/mixture/aga8_published_tables.cpp. Standard library only.

The tables are written as they stand in the JSON file: the 58 terms (a, b, c*k, u and the flags
g, q, f, s, w), the 21 components in the standard's order (M, E, K, G, Q, F, S, W), the ideal-gas
heat capacities (a constant, two sinh and two cosh terms; a zero characteristic temperature marks
an unused term) and the binary parameters E*, U, K, G* of the listed pairs (every other pair 1).
Every number is written as the shortest text that reads back as the same double.
"""

import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TERMS = 58
COMPONENTS = 21


def num(x):
    """The shortest text that reads back as the double of x, always with a decimal point or exponent."""
    text = repr(float(x))
    return text if ("." in text or "e" in text or "inf" in text) else text + ".0"


def check(data):
    terms = data["terms"]
    if [t["n"] for t in terms] != list(range(1, TERMS + 1)):
        sys.exit("aga8 tables: the terms are not numbered 1..58 in order")
    for t in terms:
        if t["ck"] != t["c"] * t["k"]:
            sys.exit(f"aga8 tables: term {t['n']} has ck != c*k")
    comps = data["components"]
    if [c["index"] for c in comps] != list(range(1, COMPONENTS + 1)):
        sys.exit("aga8 tables: the components are not numbered 1..21 in order")
    if [g["index"] for g in data["ideal_gas"]] != list(range(1, COMPONENTS + 1)):
        sys.exit("aga8 tables: the ideal-gas rows are not numbered 1..21 in order")
    for p in data["binary_parameters"]:
        if not 1 <= p["i"] < p["j"] <= COMPONENTS:
            sys.exit(f"aga8 tables: pair {p['i']}-{p['j']} is not i < j within 1..21")


def write(data):
    out = []
    add = out.append
    add("// Written by tools/make_aga8_tables.py from the published tables of the AGA8")
    add("// detail characterization method; do not edit, run the tool again.")
    add('#include "library/mixture/aga8_tables.h"')
    add("")
    add("namespace valmeko {")
    add("")
    add("namespace {")
    add("")
    add("struct TermRow {")
    add("  double a;")
    add("  int b, ck;")
    add("  double u;")
    add("  int g, q, f, s, w;")
    add("};")
    add("")
    add("// a_n, b_n, c_n k_n, u_n, g_n, q_n, f_n, s_n, w_n.")
    add("constexpr TermRow kTerms[kAga8Terms] = {")
    for t in data["terms"]:
        add(f"    {{{num(t['a'])}, {t['b']}, {t['ck']}, {num(t['u'])}, {t['g']}, {t['q']}, {t['f']}, {t['s']}, {t['w']}}},")
    add("};")
    add("")
    add("struct ComponentRow {")
    add("  double M, E, K, G, Q, F, S, W;")
    add("};")
    add("")
    add("// M [g/mol], E [K], K [(dm3/mol)^(1/3)], G, Q, F, S, W.")
    add("constexpr ComponentRow kComponents[kAga8Components] = {")
    for c in data["components"]:
        values = ", ".join(num(c[k]) for k in "MEKGQFSW")
        add(f"    {{{values}}},  // {c['index']} {c['name']}")
    add("};")
    add("")
    add("struct IdealGasRow {")
    add("  double c0;")
    add("  double sinh_coef[2], sinh_theta[2], cosh_coef[2], cosh_theta[2];")
    add("};")
    add("")
    add("// cp0/R: c0, then the sinh and cosh coefficients and characteristic temperatures [K].")
    add("constexpr IdealGasRow kIdealGas[kAga8Components] = {")
    for g in data["ideal_gas"]:
        def pair(kind, field):
            return "{" + ", ".join(num(term[field]) for term in g[kind]) + "}"
        add(f"    {{{num(g['c0'])}, {pair('sinh', 'coef')}, {pair('sinh', 'theta_K')}, "
            f"{pair('cosh', 'coef')}, {pair('cosh', 'theta_K')}}},  // {g['index']} {g['name']}")
    add("};")
    add("")
    add("struct PairRow {")
    add("  int i, j;")
    add("  double E, U, K, G;")
    add("};")
    add("")
    add("// E*_ij, U_ij, K_ij, G*_ij of the pairs the standard lists (i < j).")
    add("constexpr PairRow kPairs[] = {")
    for p in data["binary_parameters"]:
        add(f"    {{{p['i']}, {p['j']}, {num(p['E'])}, {num(p['U'])}, {num(p['K'])}, {num(p['G'])}}},"
            f"  // {p['name_i']} - {p['name_j']}")
    add("};")
    add("")
    add("Aga8Tables published_tables() {")
    add("  Aga8Tables t = Aga8TablesWithoutInteractions();")
    add("  for (std::size_t n = 1; n <= kAga8Terms; ++n) {")
    add("    const TermRow& r = kTerms[n - 1];")
    add("    t.a[n] = r.a, t.b[n] = r.b, t.ck[n] = r.ck, t.u[n] = r.u;")
    add("    t.g[n] = r.g, t.q[n] = r.q, t.f[n] = r.f, t.s[n] = r.s, t.w[n] = r.w;")
    add("  }")
    add("  for (std::size_t i = 1; i <= kAga8Components; ++i) {")
    add("    const ComponentRow& c = kComponents[i - 1];")
    add("    t.M[i] = c.M, t.E[i] = c.E, t.K[i] = c.K, t.G[i] = c.G, t.Q[i] = c.Q, t.F[i] = c.F, t.S[i] = c.S, t.W[i] = c.W;")
    add("    const IdealGasRow& g = kIdealGas[i - 1];")
    add("    t.c0[i] = g.c0;")
    add("    for (std::size_t m = 0; m < 2; ++m) {")
    add("      t.sinh_coef[i][m] = g.sinh_coef[m], t.sinh_theta[i][m] = g.sinh_theta[m];")
    add("      t.cosh_coef[i][m] = g.cosh_coef[m], t.cosh_theta[i][m] = g.cosh_theta[m];")
    add("    }")
    add("  }")
    add("  for (const PairRow& p : kPairs) {")
    add("    const auto i = static_cast<std::size_t>(p.i), j = static_cast<std::size_t>(p.j);")
    add("    t.Eij[i][j] = t.Eij[j][i] = p.E;")
    add("    t.Uij[i][j] = t.Uij[j][i] = p.U;")
    add("    t.Kij[i][j] = t.Kij[j][i] = p.K;")
    add("    t.Gij[i][j] = t.Gij[j][i] = p.G;")
    add("  }")
    add("  return t;")
    add("}")
    add("")
    add("}  // namespace")
    add("")
    add("const Aga8Tables& Aga8PublishedTables() {")
    add("  static const Aga8Tables tables = published_tables();")
    add("  return tables;")
    add("}")
    add("")
    add("}  // namespace valmeko")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--json", default=str(ROOT.parent / "shared" / "data" / "aga8" / "aga8_detail.json"))
    parser.add_argument("--out", default=str(ROOT / "src" / "library" / "mixture" / "aga8_published_tables.cpp"))
    args = parser.parse_args()
    with open(args.json, encoding="utf-8") as f:
        data = json.load(f)
    check(data)
    Path(args.out).write_text(write(data), encoding="utf-8")
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
