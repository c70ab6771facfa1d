#!/usr/bin/env python3
"""Checks the written fluid files against independently computed property values.

Usage:  tools/check_fluid_files.py [--fluids DIR] [--check-values DIR]

Reads the FEQ and CPP sections of each data/fluids/*.FLD file the way the library reads them
(free-format records, one read per line), evaluates pressure, cv, cp and speed of sound at the
single-phase states of single_phase.csv and more_single_phase.csv and the saturation states of
saturation.csv and more_saturation.csv (with the file's own gas constant), and prints the
largest relative deviations. The saturation states
start from the file's ancillary equations, whose deviations from the saturation values are
printed as well. With --transport the own viscosity (VS1) and conductivity (TC1 + TK3)
sections are evaluated at the states of transport.csv (informative), and the sections written
for the published transport of carbon dioxide, ethane, methane and R23 at the states of
published_transport.csv and against their published forms. Exit status 1 when an
equation-of-state deviation or the deviation of a transport part written in its exact form
reaches 1e-9, or when a fluid of the check values has no file.
Standard library only.
"""

import argparse
import csv
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import helmholtz  # noqa: E402

# Check-value names whose file name is not the upper-cased name without parentheses.
FILES = {"propane": "PROPANE.FLD", "isobutane": "ISOBUTAN.FLD", "R13I1": "CF3I.FLD",
         "cyclopentane": "CYCLOPEN.FLD"}
TOLERANCE = 1e-9


def file_of(name, fluids_dir):
    """Fluid file of a check-value name (ASHRAE numbers are links to the file)."""
    file = FILES.get(name) or name.upper().replace("(", "").replace(")", "") + ".FLD"
    path = fluids_dir / file
    if not path.exists():
        raise SystemExit("no fluid file %s for %s" % (file, name))
    return path


class Records:
    """Free-format reads of a fluid file: each read starts a new line; a read that needs more
    values than its line holds continues on the next lines; the rest of its last line is
    ignored."""

    def __init__(self, lines, start):
        self.lines = lines
        self.pos = start

    def numbers(self, count, kind=float):
        values = []
        while len(values) < count:
            tokens = self.lines[self.pos].replace(",", " ").split()
            self.pos += 1
            for tok in tokens:
                if len(values) == count:
                    break
                values.append(kind(tok) if kind is float else int(tok))
        return values

    def number(self, kind=float):
        return self.numbers(1, kind)[0]

    def code(self):
        text = self.lines[self.pos].strip()[:3]
        self.pos += 1
        return text


def find_section(lines, kind, model):
    """Records positioned at the first data line of the section (after the model line, the
    colon lines and the consumed info lines)."""
    for i, text in enumerate(lines):
        if text[:1] in "#@" and text[1:4].strip().upper() == kind and \
                lines[i + 1][:3].upper() == model:
            j = i + 2
            while lines[j].lstrip().startswith(":"):
                j += 1
            if lines[j].lstrip().startswith("?"):
                while lines[j].lstrip().startswith("?"):
                    j += 1
            return Records(lines, j + 1)
    raise SystemExit("section %s %s not found" % (kind, model))


def read_fluid(path):
    lines = path.read_text().splitlines()
    eos = find_section(lines, "EOS", "FEQ")
    for _ in range(4):
        eos.number()
    cp_code = eos.code()
    m = eos.number()
    eos.number()
    eos.number()
    eos.number()
    eos.number()
    eos.number()
    eos.numbers(3)
    t_red, d_red = eos.numbers(2)
    r_gas = eos.number()
    n1, k1, n2, _, n3 = eos.numbers(5, int)
    terms = []
    for _ in range(n1):
        if k1 == 5:
            a, t, d, l, g = eos.numbers(5)
        else:
            (a, t, d, l), g = eos.numbers(4), 1.0
        terms.append(helmholtz.FirstBlockTerm(a, t, d, l, g))
    for _ in range(n2):
        terms.append(helmholtz.second_block_term(eos.numbers(12)))
    for _ in range(n3):
        terms.append(helmholtz.ThirdBlockTerm(*eos.numbers(12)[:10]))

    aux = find_section(lines, "AUX", cp_code)
    for _ in range(4):
        aux.number()
    t_r, c_r = aux.numbers(2)
    npoly, nexp, ncosh, nsinh = aux.numbers(4, int)
    if ncosh or nsinh or abs(c_r - r_gas) > 0:
        raise SystemExit("%s: unexpected CPP layout" % path)
    power = [aux.numbers(2) for _ in range(npoly)]
    planck = [aux.numbers(2) for _ in range(nexp)]
    ideal = helmholtz.IdealGasCp(t_r, power, planck)
    return helmholtz.Fluid(t_red, d_red, r_gas, m, terms, ideal), lines


def ancillary(lines, kind):
    """Evaluator of a PS/DL/DV section as the library evaluates it."""
    for i, text in enumerate(lines):
        if text[:1] == "#" and text[1:4].strip() == kind:
            model = lines[i + 1][:3]
            break
    rec = find_section(lines, kind, model)
    for _ in range(4):
        rec.number()
    t_r, value = rec.numbers(2)
    n = rec.numbers(3, int)[0]
    terms = [rec.numbers(2) for _ in range(n)]
    digit = int(model[2])

    def evaluate(T):
        x = abs(1.0 - T / t_r)
        theta = x if digit % 2 else x ** (0.5 if kind == "PS" else 1.0 / 3.0)
        s = sum(a * math.exp(t * math.log(theta)) for a, t in terms)
        if digit in (1, 2):
            return value * (1.0 + s)
        if digit in (3, 4):
            return value * math.exp(s)
        return value * math.exp(t_r / T * s)
    return evaluate


def rel(a, b):
    return abs(a / b - 1.0)


def rows_of(values_dir, *files):
    rows = []
    for name in files:
        with open(values_dir / name) as f:
            rows += list(csv.DictReader(f))
    return rows


def by_fluid(rows):
    fluids = {}
    for row in rows:
        fluids.setdefault(row["fluid"], []).append(row)
    return fluids


def check_eos(fluids_dir, values_dir):
    worst = 0.0
    single = by_fluid(rows_of(values_dir, "single_phase.csv", "more_single_phase.csv"))
    print("single-phase states: largest deviation of Z = p/(D R T) and relative deviation of cv, cp, w")
    for name, rows in single.items():
        model, _ = read_fluid(file_of(name, fluids_dir))
        dev = [0.0] * 4
        for row in rows:
            T, D = float(row["T_K"]), float(row["rho_mol_per_dm3"])
            cv, cp, w = model.caloric(T, D)
            # pressure as the compressibility factor Z = p/(D R T): in a liquid, p is a small
            # difference of terms of the size of D R T, whose rounding Z measures fairly
            ideal = D * model.r * T
            got = (model.pressure(T, D) / ideal, cv, cp, w)
            want = (float(row["p_kPa"]) / ideal, float(row["cv_J_per_molK"]),
                    float(row["cp_J_per_molK"]), float(row["w_m_per_s"]))
            dev = [max(d, abs(g - v) / max(abs(v), 1.0) if i == 0 else rel(g, v))
                   for i, (d, g, v) in enumerate(zip(dev, got, want))]
        worst = max(worst, *dev)
        print("  %-12s Z %.1e  cv %.1e  cp %.1e  w %.1e" % (name, *dev))

    saturation = by_fluid(rows_of(values_dir, "saturation.csv", "more_saturation.csv"))
    print("saturation states: largest relative deviation of p, rhoL, rhoV "
          "(and of the ancillaries PS, DL, DV)")
    for name, rows in saturation.items():
        model, lines = read_fluid(file_of(name, fluids_dir))
        ps, dl, dv = (ancillary(lines, k) for k in ("PS", "DL", "DV"))
        dev, adev = [0.0] * 3, [0.0] * 3
        for row in rows:
            T = float(row["T_K"])
            want = (float(row["p_kPa"]), float(row["rhoL_mol_per_dm3"]),
                    float(row["rhoV_mol_per_dm3"]))
            DL, DV, p = model.saturation(T, dl(T), dv(T))
            dev = [max(d, rel(g, v)) for d, g, v in zip(dev, (p, DL, DV), want)]
            adev = [max(d, rel(g, v)) for d, g, v in zip(adev, (ps(T), dl(T), dv(T)), want)]
        worst = max(worst, *dev)
        print("  %-12s p %.1e  rhoL %.1e  rhoV %.1e   (ancillaries %.1e %.1e %.1e)"
              % (name, *dev, *adev))
    return worst


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fluids", type=Path, default=root / "data" / "fluids")
    parser.add_argument("--check-values", type=Path, default=None)
    parser.add_argument("--transport", action="store_true")
    args = parser.parse_args()
    values = args.check_values
    if values is None:
        for folder in [root] + list(root.parents):
            values = folder.parent / "shared" / "data" / "check-values"
            if values.is_dir():
                break
    worst = check_eos(args.fluids, values)
    exact = 0.0
    if args.transport:
        import check_transport
        exact = check_transport.check(args.fluids, values, read_fluid, find_section)
        print("largest relative deviation of the exact transport parts: %.2e" % exact)
    print("largest relative deviation of the equation of state: %.2e" % worst)
    return 0 if worst < TOLERANCE and exact < TOLERANCE else 1


if __name__ == "__main__":
    sys.exit(main())
