"""Viscosity (VS1 with CI0/CI1/CI2, VS0 "R23"), thermal conductivity (TC1 with TK3 or CH4, TC0
"R23") and extended corresponding states (TRN ECS) of a fluid file, evaluated the way the library
evaluates these sections, for check_fluid_files.py --transport."""

import csv
import math

import helmholtz
import published_transport as published

R_TRANSPORT = 8.3144598                 # gas constant of the conductivity formulas
K_BOLTZMANN = R_TRANSPORT / 6.022140857e23


def omega_lj(tstar):
    """Lennard-Jones Omega(2,2)* (the CI0 form)."""
    return (1.16145 * tstar ** -0.14874 + 0.52487 * math.exp(-0.7732 * tstar)
            + 2.16178 * math.exp(-2.43787 * tstar))


def collision_integral(lines, find_section, code):
    """Terms of a CI1 ((b, k) lines) or CI2 (one coefficient a line) section."""
    if code not in ("CI1", "CI2"):
        return []
    ci = find_section(lines, "AUX", code)
    for _ in range(4):
        ci.number()
    n = ci.number(int)
    return [ci.numbers(2 if code == "CI1" else 1) for _ in range(n)]


def omega(code, terms, tstar):
    """Omega* of the CI0, CI1 and CI2 forms at T* = T/(epsilon/k)."""
    if code == "CI0":
        return omega_lj(tstar)
    if code == "CI2":
        return 1.0 / sum(c * tstar ** ((k - 3) / 3.0) for k, (c,) in enumerate(terms))
    y = math.log(tstar)
    return math.exp(sum(b * y ** int(k) for b, k in terms))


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
        self.ci_terms = collision_integral(lines, find_section, self.ci)

    def omega(self, T):
        return omega(self.ci, self.ci_terms, T / self.epsk)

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
            self.code = rec.code()
            if self.code not in ("TK3", "CH4"):
                raise SystemExit("only the TK3 and CH4 enhancements are evaluated here")
            if self.code == "CH4":
                self.model, self.viscosity = model, viscosity
                self.tc, self.pc, self.dc = tc, pc, dc
                return
        else:
            self.code = "TK3"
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

    # viscosity of the enhancement when not the section's own (uPa s), else None
    eta = None

    def dilute(self, T):
        tr = T / self.t0
        s = 0.0
        for a, t in self.dil_num:
            if abs(t + 97) < 1e-6:
                s += a * self.viscosity.dilute(T)
            elif abs(t + 96) < 1e-6:
                # Eucken form: cp0 of the equation of state (its own gas constant), the
                # formula's R the library's
                cp0 = self.model.ideal.cp0_over_r(T) * self.model.r
                s = (s * (cp0 / R_TRANSPORT - 2.5) + 3.75) * (self.viscosity.dilute(T)
                                                               * R_TRANSPORT / self.model.m)
            else:
                s += a * tr ** t
        q = sum(a * tr ** t for a, t in self.dil_den) if self.dil_den else 1.0
        return s / q * self.l0

    def background(self, T, D):
        tr, dr = T / self.tb, D / self.db
        s = 0.0
        for a, t, d, l in self.bg_num:
            if abs(l + 99) < 1e-6:
                # divided by the reduced saturated-vapour density below TBred at D < DBred
                if self.tb > T and self.db > D:
                    s /= published.reduced_vapour_density(T, self.tb)
                continue
            f = math.exp(-dr ** l) if abs(l) > 1e-20 else 1.0
            s += a * tr ** t * dr ** d * f
        return s * self.lb

    def enhancement(self, T, D):
        if self.code == "CH4":
            return methane_enhancement(self.model, T, D, self.eta, self.tc, self.dc)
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
        eta = self.eta if self.eta else self.viscosity(T, D)
        omega = 2.0 / math.pi * ((cp - cv) / cp * math.atan(y) + cv / cp * y)
        omega0 = 2.0 / math.pi * (1.0 - math.exp(-1.0 / (1.0 / y + (y * self.dc / D) ** 2 / 3.0)))
        return (K_BOLTZMANN * cp * self.lk * T * D * self.r0 * (omega - omega0)
                * 1e9 / (6.0 * math.pi * eta * xi))

    def __call__(self, T, D):
        return self.dilute(T) + self.background(T, D) + self.enhancement(T, D)


def methane_enhancement(model, T, D, eta, tc, dc):
    """The library's methane enhancement "CH4" (W/(m K)), eta in uPa s."""
    if T <= 0.0 or D <= 0.0:
        return 0.0
    a = model.ar(T, D)
    dp_dd = model.dp_dd(T, D)
    dp_dt = D * model.r * (1.0 + a["01"] - a["11"])
    m = dp_dt / (R_TRANSPORT * D) if abs(D) > 1e-12 else 1.0
    chi = 0.28631 * R_TRANSPORT * tc * D / (dc * dp_dd)
    if chi < 0.0:
        chi = 1e5
    dr = 1.0 - D / dc
    return (91.855e-3 * (T / tc) ** 2 * m * m * chi ** 0.4681
            * math.exp(-((2.678 * dr - 0.637) * dr + 2.646 * math.sqrt(abs(1.0 - T / tc)))) / eta)


class FrictionDilute:
    """The dilute-gas part of a VS4 section: power terms after a zero Chapman-Enskog term."""

    def __init__(self, lines, find_section):
        rec = find_section(lines, "ETA", "VS4")
        for _ in range(4):
            rec.number()
        n_dilute = rec.numbers(3, int)[0]
        rec.code()
        rec.number()
        rec.number()
        self.t0, self.factor = rec.numbers(2)
        terms = [rec.numbers(2) for _ in range(n_dilute)]
        if terms[0][0] != 0.0:
            raise SystemExit("a VS4 Chapman-Enskog term is not evaluated here")
        self.terms = terms[1:]

    def dilute(self, T):
        return self.factor * sum(a * (T / self.t0) ** t for a, t in self.terms)


def r23_form(T, D, rho_l, c1, c2, dg, x_max, dilute, t0, d0):
    """The library's R23 form X = ((rhoL - D)/rhoL)^C1 X_dilute + (D/rhoL)^C1 X_liquid + X_crit
    with its own gas constant in dG/(R T)."""
    liquid = (D / rho_l) ** c1 * c2 * rho_l ** 2 / (rho_l - D) * math.sqrt(T) * math.exp(
        dg * D / ((rho_l - D) * R_TRANSPORT * T))
    bump = 4.0 * x_max / ((math.exp(D - d0) + math.exp(d0 - D))
                          * (math.exp(T - t0) + math.exp(t0 - T)))
    return (abs(rho_l - D) / rho_l) ** c1 * dilute + liquid + bump


class R23Viscosity:
    """VS0 "R23": the dilute group's Chapman-Enskog term, rhoL, C1, C2, dG, X_max at positions 2
    to 6, the centre of the critical term as the residual reducing values."""

    def __init__(self, lines, find_section):
        rec = find_section(lines, "ETA", "VS0")
        for _ in range(4):
            rec.number()
        if rec.code() != "R23":
            raise SystemExit("VS0 R23 expected")
        counts = rec.numbers(8, int)
        if counts[0] != 1 or counts[1] or counts[2] or counts[4:] != [0, 0, 0, 0]:
            raise SystemExit("one dilute term and simple terms expected in VS0 R23")
        self.ci = rec.code()
        self.sigma, self.epsk = rec.number(), rec.number()
        self.t0, self.factor0 = rec.numbers(2)
        self.a1 = rec.numbers(2)[0]
        self.tr0, self.dr0, _ = rec.numbers(3)
        self.a = [rec.numbers(5)[0] for _ in range(counts[3])]
        self.ci_terms = collision_integral(lines, find_section, self.ci)

    def dilute(self, T):
        return self.factor0 * self.a1 * math.sqrt(T / self.t0) / (
            self.sigma ** 2 * omega(self.ci, self.ci_terms, T / self.epsk))

    def __call__(self, T, D):
        a2, a3, a4, a5, a6 = self.a[:5]
        return r23_form(T, D, a2, a3, a4, a5, a6, self.dilute(T), self.tr0, self.dr0)


class R23Conductivity:
    """TC0 "R23": rhoL, B1, B2, C1, C2, dG, X_max as a(1) to a(7), the centre of the critical
    term as the background reducing values; mW/(m K) -> W/(m K)."""

    def __init__(self, lines, find_section):
        rec = find_section(lines, "TCX", "TC0")
        for _ in range(4):
            rec.number()
        if rec.code() != "R23":
            raise SystemExit("TC0 R23 expected")
        n = sum(rec.numbers(4, int))
        self.tb, self.db, _ = rec.numbers(3)
        self.a = [rec.numbers(5)[0] for _ in range(n)]

    def __call__(self, T, D):
        a1, a2, a3, a4, a5, a6, a7 = self.a[:7]
        return r23_form(T, D, a1, a4, a5, a6, a7, a2 + a3 * T, self.tb, self.db) / 1000.0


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
    from the fluid's critical point, some published enhancements the reducing density), except
    for the parts that check_published finds exact, whose largest deviation is returned."""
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
    exact = check_published(fluids_dir, values_dir, read_fluid, find_section)
    with open(values_dir / "transport.csv") as f:
        published_ecs = list(dict.fromkeys(r["fluid"] for r in csv.DictReader(f)))
    for name in published_ecs:
        path = file_of(name, fluids_dir)
        file = path.name
        lines = path.read_text().splitlines()
        if any(t.startswith("#TRN") for t in lines):
            ref_file = next(t for t in lines if t.startswith("FEQ ") and t.endswith(".FLD"))[4:]
            check_ecs(fluids_dir, values_dir, read_fluid, find_section, name, file, ref_file)
    return exact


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


# Fluids whose published transport make_fluid_files.py writes from published_transport.py:
# check-value name and file. Each written part is labelled exact, held through the library's
# Eucken form (exact but for the gas constant of cv0/R) or fitted.
PUBLISHED = [("R744", "CO2.FLD"), ("R170", "ETHANE.FLD"), ("R50", "METHANE.FLD"),
             ("R23", "R23.FLD")]


def limits_of(lines, find_section, kind, model):
    rec = find_section(lines, kind, model)
    return [rec.number() for _ in range(4)]


def grid(tmin, tmax, dmax, nt=40):
    temps = [tmin + (tmax - tmin) * k / (nt - 1) for k in range(nt)]
    return temps, [dmax * f for f in (0.0, 0.05, 0.2, 0.5, 0.8, 0.95)]


def worst(pairs):
    return max(abs(g / v - 1.0) for g, v in pairs)


def check_published(fluids_dir, values_dir, read_fluid, find_section):
    """The written sections of the four fluids, evaluated as the library evaluates them: each
    part against its published form over the section's range (temperatures from Tmin to Tmax,
    densities up to 0.95 Dmax), and the sums against the check values of published_transport.csv
    (the critical enhancements take the state's viscosity from the check values; the
    viscosities of carbon dioxide and methane are not written by these sections' code and are
    not evaluated here). Returns the largest deviation of an exact part."""
    with open(values_dir / "published_transport.csv") as f:
        rows = list(csv.DictReader(f))
    exact = 0.0
    print("published transport written from published_transport.py: largest relative deviation")
    for name, file in PUBLISHED:
        model, lines = read_fluid(fluids_dir / file)
        tc, pc, dc = critical_point(lines, find_section)
        parts = {}
        eta = tcx = None
        if name == "R23":
            eta = R23Viscosity(lines, find_section)
            tcx = R23Conductivity(lines, find_section)
            tmin, tmax, _, dmax = limits_of(lines, find_section, "ETA", "VS0")
            temps, dens = grid(tmin, tmax, dmax)
            states = [(T, D) for T in temps for D in dens]
            parts["viscosity (exact)"] = worst((eta(T, D), published.r23_eta(T, D))
                                               for T, D in states)
            parts["conductivity (exact)"] = worst((tcx(T, D), published.r23_lambda(T, D))
                                                  for T, D in states)
        else:
            if name == "R170":
                visc = Viscosity(lines, find_section)
                eta = visc
            elif name == "R50":
                visc = FrictionDilute(lines, find_section)
            else:
                visc = None
            tcx = Conductivity(lines, find_section, model, visc, tc, pc, dc)
            tmin, tmax, _, dmax = limits_of(lines, find_section, "TCX", "TC1")
            temps, dens = grid(tmin, tmax, dmax)
            states = [(T, D) for T in temps for D in dens]
            cv0_r = [(T, model.ideal.cp0_over_r(T) - 1.0) for T in temps]
            if name == "R744":
                parts["dilute conductivity (exact)"] = worst(
                    (tcx.dilute(T), published.co2_lambda0(T)) for T in temps)
            elif name == "R170":
                parts["viscosity (exact)"] = worst((eta(T, D), published.ethane_eta(T, D))
                                                   for T, D in states)
                parts["dilute conductivity (Eucken)"] = worst(
                    (tcx.dilute(T), published.ethane_lambda0(T, c)) for T, c in cv0_r)
            else:
                parts["dilute conductivity (fitted)"] = worst(
                    (tcx.dilute(T), published.methane_lambda0(T, c)) for T, c in cv0_r)
                parts["background conductivity (exact)"] = worst(
                    (tcx.background(T, D), published.methane_residual(T, D))
                    for T, D in states if D > 0.0)
        exact = max([exact] + [v for k, v in parts.items() if "(exact)" in k])
        dev = [0.0, 0.0]
        for row in (r for r in rows if r["fluid"] == name):
            T, D = float(row["T_K"]), float(row["rho_mol_per_dm3"])
            want = (float(row["viscosity_uPa_s"]), float(row["conductivity_W_per_mK"]))
            if isinstance(tcx, Conductivity):
                tcx.eta = want[0]
            got = (eta(T, D) if eta else want[0], tcx(T, D))
            dev = [max(d, abs(g / v - 1.0)) for d, g, v in zip(dev, got, want)]
        print("  %-11s check values: eta %s  lambda %.1e" % (
            name, "%.1e" % dev[0] if eta else "(not written here)", dev[1]))
        for part, value in parts.items():
            print("  %-11s %s: %.1e" % ("", part, value))
    return exact
