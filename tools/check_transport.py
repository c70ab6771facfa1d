"""Viscosity (VS1 with CI0/CI1), thermal conductivity (TC1 with TK3) and extended corresponding
states (TRN ECS) of a fluid file, evaluated the way the library evaluates these sections, for
check_fluid_files.py --transport."""

import csv
import math

import helmholtz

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
    def __init__(self, lines, find_section, model, viscosity, tc, pc, dc, own=True):
        if own:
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
        eta = self.viscosity(T, D) if self.viscosity else self.eta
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
    """Prints the deviations; informative only (the library's TK3 takes the critical density
    from the fluid's critical point, some published enhancements the reducing density)."""
    from check_fluid_files import file_of
    rows = []
    for name in ("transport.csv", "more_transport.csv"):
        with open(values_dir / name) as f:
            rows += list(csv.DictReader(f))
    fluids = list(dict.fromkeys(r["fluid"] for r in rows))
    print("transport states (own correlations): largest relative deviation of eta, lambda")
    for name in fluids:
        path = file_of(name, fluids_dir)
        model, lines = read_fluid(path)
        eta_models = [lines[k + 1][:3] for k, line in enumerate(lines[:-1]) if line.startswith("#ETA")]
        if eta_models != ["VS1"]:
            if eta_models:
                print("  %-11s (viscosity %s is not evaluated here)" % (name, eta_models[0]))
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
    with open(values_dir / "transport.csv") as f:
        published_ecs = list(dict.fromkeys(r["fluid"] for r in csv.DictReader(f)))
    for name in published_ecs:
        path = file_of(name, fluids_dir)
        file = path.name
        lines = path.read_text().splitlines()
        if any(t.startswith("#TRN") for t in lines):
            ref_file = next(t for t in lines if t.startswith("FEQ ") and t.endswith(".FLD"))[4:]
            check_ecs(fluids_dir, values_dir, read_fluid, find_section, name, file, ref_file)


class Ecs:
    """Extended corresponding states of a pure fluid (#TRN ECS) against its reference fluid,
    with the conformal state solved exactly (the library takes simple corresponding states for
    gas-like states instead)."""

    def __init__(self, lines, find_section, model, tc, pc, dc, reference):
        rec = find_section(lines, "TRN", "ECS")
        for _ in range(4):
            rec.number()
        rec.pos += 4                                # reference line and three codes
        if rec.number(int) != 1:
            raise SystemExit("only Lennard-Jones flag 1 is evaluated here")
        self.sigma, self.epsk = rec.number(), rec.number()
        self.fint = [rec.numbers(4) for _ in range(rec.number(int))]
        self.psi = [rec.numbers(4) for _ in range(rec.numbers(3, int)[0])]
        self.chi = [rec.numbers(4) for _ in range(rec.numbers(3, int)[0])]
        self.model, self.tc, self.pc, self.dc = model, tc, pc, dc
        self.ref = reference              # (model, viscosity, conductivity, Tc, Dc)
        self.enhancement = Conductivity(lines, find_section, model, None, tc, pc, dc, own=False)

    @staticmethod
    def shape(terms, x1, x2):
        if not terms:
            return 1.0
        return sum(c * x1 ** e1 * x2 ** e2 for c, e1, e2, _ in terms)

    def conformal(self, T, D):
        m = self.model
        a = m.ar(T, D)
        alpha_r, z = a["00"], 1.0 + a["01"]
        ref, _, _, tc_ref, dc_ref = self.ref
        tau, delta = ref.t_red / (T * tc_ref / self.tc), D * dc_ref / self.dc / ref.d_red
        for _ in range(100):
            r = helmholtz.residual(ref.terms, tau, delta)
            r1, r2 = alpha_r - r["00"], z - 1.0 - r["01"]
            ja, jb = r["10"] / tau, r["01"] / delta
            jc, jd = r["11"] / tau, (r["01"] + r["02"]) / delta
            det = ja * jd - jb * jc
            dtau, ddelta = (jd * r1 - jb * r2) / det, (ja * r2 - jc * r1) / det
            tau += dtau
            delta += ddelta
            if abs(dtau) < 1e-15 * tau and abs(ddelta) < 1e-15 * delta:
                break
        return ref.t_red / tau, delta * ref.d_red

    def __call__(self, T, D):
        ref, ref_eta, ref_tcx, _, _ = self.ref
        t0, d0 = self.conformal(T, D)
        f, h = T / t0, d0 / D
        x1, x2 = T / self.tc, D / self.dc
        mr = self.model.m / ref.m
        eta0 = 0.026692 * math.sqrt(self.model.m * T) / (self.sigma ** 2
                                                         * omega_lj(T / self.epsk))
        d_eta = d0 * self.shape(self.psi, x1, x2)
        excess = ref_eta(t0, d_eta) - ref_eta.dilute(t0)
        eta = eta0 + math.sqrt(f * mr) / h ** (2.0 / 3.0) * excess
        fint = sum(c * T ** e for c, e, _, _ in self.fint) if self.fint else 0.00132
        cp0 = self.model.ideal.cp0_over_r(T) * R_TRANSPORT
        l0 = eta0 / self.model.m * (0.03117922425 + fint * (cp0 - 20.7861495))
        d_tcx = self.shape(self.chi, x1, x2) * D * h
        lb = ref_tcx.background(t0, d_tcx)
        tcx = l0 + math.sqrt(f / mr) / h ** (2.0 / 3.0) * lb
        self.enhancement.eta = eta
        tcx += self.enhancement.enhancement(T, D)
        return eta, tcx, eta0, l0


def check_ecs(fluids_dir, values_dir, read_fluid, find_section, name, file, ref_file):
    rows = [r for r in csv.DictReader(open(values_dir / "transport.csv")) if r["fluid"] == name]
    ref, ref_lines = read_fluid(fluids_dir / ref_file)
    ref_eta = Viscosity(ref_lines, find_section)
    ref_tcx = Conductivity(ref_lines, find_section, ref, ref_eta,
                           *critical_point(ref_lines, find_section))
    tc_ref, _, dc_ref = critical_point(ref_lines, find_section)
    model, lines = read_fluid(fluids_dir / file)
    tc, pc, dc = critical_point(lines, find_section)
    ecs = Ecs(lines, find_section, model, tc, pc, dc, (ref, ref_eta, ref_tcx, tc_ref, dc_ref))
    print("extended corresponding states, %s against %s (exact conformal state): "
          "eta, lambda" % (name, ref_file))
    for row in rows:
        T, D = float(row["T_K"]), float(row["rho_mol_per_dm3"])
        eta, tcx, _, _ = ecs(T, D)
        print("  %-13s eta %.2e  lambda %.2e" % (
            row["region"], eta / float(row["viscosity_uPa_s"]) - 1.0,
            tcx / float(row["conductivity_W_per_mK"]) - 1.0))
