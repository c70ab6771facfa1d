"""Viscosity (VS1 with CI0/CI1) and thermal conductivity (TC1 with TK3) of a fluid file, evaluated
the way the library evaluates these sections, for check_fluid_files.py --transport."""

import csv
import math

R_TRANSPORT = 8.3144598                 # gas constant of the conductivity formulas
K_BOLTZMANN = R_TRANSPORT / 6.022140857e23


def omega_lj(tstar):
    """Lennard-Jones Omega(2,2)* (the CI0 form)."""
    return (1.16145 * tstar ** -0.14874 + 0.52487 * math.exp(-0.7732 * tstar)
            + 2.16178 * math.exp(-2.43787 * tstar))


class Viscosity:
    def __init__(self, lines, find_section):
        rec = find_section(lines, "ETA", "VS1")
        for _ in range(4):
            rec.number()
        n_dilute = rec.number(int)
        if n_dilute != 1:
            raise SystemExit("only one dilute-gas term is evaluated here")
        self.ci = rec.code()
        self.sigma = rec.number()
        self.epsk = rec.number()
        self.t0, self.factor0 = rec.numbers(2)
        self.a1, _ = rec.numbers(2)
        n_b = rec.number(int)
        self.b_terms = []
        if n_b:
            self.tb, self.fb = rec.numbers(2)
            self.b_terms = [rec.numbers(2) for _ in range(n_b)]
        ncp, nsp, nrn, nrd, nen, ned = rec.numbers(6, int)
        if nen or ned:
            raise SystemExit("exponential residual terms are not evaluated here")
        self.tred, self.dred, self.factor = rec.numbers(3)
        self.ncp = ncp
        self.cp_terms = [rec.numbers(2) for _ in range(abs(ncp))]
        self.simple = [rec.numbers(5) for _ in range(nsp)]
        self.num = [rec.numbers(5) for _ in range(nrn)]
        self.den = [rec.numbers(5) for _ in range(nrd)]
        self.ci_terms = []
        if self.ci == "CI1":
            ci = find_section(lines, "AUX", "CI1")
            for _ in range(4):
                ci.number()
            n = ci.number(int)
            self.ci_terms = [ci.numbers(2) for _ in range(n)]

    def omega(self, T):
        if self.ci == "CI0":
            return omega_lj(T / self.epsk)
        y = math.log(T / self.epsk)
        return math.exp(sum(b * y ** int(k) for b, k in self.ci_terms))

    def dilute(self, T):
        return self.factor0 * self.a1 * math.sqrt(T / self.t0) / (self.sigma ** 2 * self.omega(T))

    def residual(self, T, D):
        tr, delta = T / self.tred, D / self.dred
        m = abs(self.ncp)
        if m == 0:
            rho0 = 1.0
        elif self.ncp > 0:
            rho0 = sum(a * tr ** t for a, t in self.cp_terms)
        else:
            rho0 = self.cp_terms[0][0] / (1.0 + sum(a * tr ** t for a, t in self.cp_terms[1:]))

        def term(a, t, d, r, l):
            v = a * tr ** t * (delta ** d if delta > 0 else 0.0) * rho0 ** r
            return v * math.exp(-delta ** int(l)) if int(l) > 0 else v
        s = sum(term(*row) for row in self.simple)
        if self.num:
            q = sum(term(*row) for row in self.den) if self.den else 1.0
            s += sum(term(*row) for row in self.num) / (q if abs(q) > 1e-20 else 1.0)
        return s * self.factor

    def __call__(self, T, D):
        b1 = self.fb * sum(a * (T / self.tb) ** t for a, t in self.b_terms) if self.b_terms else 0.0
        return self.dilute(T) * (1.0 + b1 * D) + self.residual(T, D)


class Conductivity:
    def __init__(self, lines, find_section, model, viscosity, tc, pc, dc):
        rec = find_section(lines, "TCX", "TC1")
        for _ in range(4):
            rec.number()
        n1, n2 = rec.numbers(2, int)
        self.t0, self.l0 = rec.numbers(2)
        self.dil_num = [rec.numbers(2) for _ in range(n1)]
        self.dil_den = [rec.numbers(2) for _ in range(n2)]
        n3, n4 = rec.numbers(2, int)
        self.tb, self.db, self.lb = rec.numbers(3)
        self.bg_num = [rec.numbers(4) for _ in range(n3)]
        self.bg_den = [rec.numbers(4) for _ in range(n4)]
        if rec.code() != "TK3":
            raise SystemExit("only the TK3 enhancement is evaluated here")
        tk = find_section(lines, "AUX", "TK3")
        for _ in range(4):
            tk.number()
        tk.numbers(3, int)
        self.lk = tk.numbers(3)[2]
        c = [tk.number() for _ in range(9)]
        self.nu, self.gamma, self.r0 = c[0], c[1], c[2]
        self.xi0, self.big_gamma, self.qd, self.tref = c[5], c[6], 1.0 / c[7], c[8]
        self.model, self.viscosity = model, viscosity
        self.tc, self.pc, self.dc = tc, pc, dc

    def dilute(self, T):
        tr = T / self.t0
        s = 0.0
        for a, t in self.dil_num:
            s += a * self.viscosity.dilute(T) if abs(t + 97) < 1e-6 else a * tr ** t
        q = sum(a * tr ** t for a, t in self.dil_den) if self.dil_den else 1.0
        return s / q * self.l0

    def background(self, T, D):
        tr, dr = T / self.tb, D / self.db
        s = 0.0
        for a, t, d, l in self.bg_num:
            f = math.exp(-dr ** l) if abs(l) > 1e-20 else 1.0
            s += a * tr ** t * dr ** d * f
        return s * self.lb

    def enhancement(self, T, D):
        if T > self.tref or D < 1e-6:
            return 0.0
        m = self.model
        dchi = self.pc * D / self.dc ** 2 * (1.0 / m.dp_dd(T, D)
                                             - self.tref / T / m.dp_dd(self.tref, D))
        if dchi <= 0.01 and D > 1.5 * self.dc:
            dchi = 0.01 * 2.0 ** (dchi - 0.01)
        if dchi <= 0.0:
            return 0.0
        xi = self.xi0 * (dchi / self.big_gamma) ** (self.nu / self.gamma)
        y = self.qd * xi
        cv, cp, _ = m.caloric(T, D)
        eta = self.viscosity(T, D)
        omega = 2.0 / math.pi * ((cp - cv) / cp * math.atan(y) + cv / cp * y)
        omega0 = 2.0 / math.pi * (1.0 - math.exp(-1.0 / (1.0 / y + (y * self.dc / D) ** 2 / 3.0)))
        return (K_BOLTZMANN * cp * self.lk * T * D * self.r0 * (omega - omega0)
                * 1e9 / (6.0 * math.pi * eta * xi))

    def __call__(self, T, D):
        return self.dilute(T) + self.background(T, D) + self.enhancement(T, D)


def critical_point(lines, find_section):
    rec = find_section(lines, "EOS", "FEQ")
    for _ in range(4):
        rec.number()
    rec.code()
    for _ in range(6):
        rec.number()
    return rec.numbers(3)


def check(fluids_dir, values_dir, read_fluid, find_section):
    from check_fluid_files import FILES
    """Prints the deviations; informative only (the library's TK3 takes the critical density
    from the fluid's critical point, some published enhancements the reducing density)."""
    rows = list(csv.DictReader(open(values_dir / "transport.csv")))
    print("transport states (own correlations): largest relative deviation of eta, lambda")
    for name, file in FILES.items():
        model, lines = read_fluid(fluids_dir / file)
        if not any(line.startswith("#ETA") for line in lines):
            continue
        eta = Viscosity(lines, find_section)
        tcx = Conductivity(lines, find_section, model, eta, *critical_point(lines, find_section))
        dev = [0.0, 0.0]
        for row in (r for r in rows if r["fluid"] == name):
            T, D = float(row["T_K"]), float(row["rho_mol_per_dm3"])
            got = (eta(T, D), tcx(T, D))
            want = (float(row["viscosity_uPa_s"]), float(row["conductivity_W_per_mK"]))
            dev = [max(d, abs(g / v - 1.0)) for d, g, v in zip(dev, got, want)]
        print("  %-11s eta %.1e  lambda %.1e" % (name, *dev))
