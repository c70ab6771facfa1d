"""Reduced Helmholtz energy of a fluid file's FEQ and CPP sections, in plain Python.

Used by make_fluid_files.py (normal boiling point and upper density limit of the equation of
state) and by check_fluid_files.py (comparison of the written files with independent values).
Every term family of the FEQ section is evaluated: first-block power and exponential terms,
second-block Gaussian terms with general exponents and nonanalytic terms, and third-block terms.

Units: T in K, density in mol/dm3, pressure in kPa, R in J/(mol K), molar mass in g/mol.
"""

import math


class FirstBlockTerm:
    """a tau^t delta^d exp(-g delta^L), L the integer part of l (no exponential for L = 0)."""

    def __init__(self, a, t, d, l, g=1.0):
        self.a, self.t, self.d = float(a), float(t), float(d)
        self.L = int(float(l))
        self.g = float(g)

    def parts(self, tau, delta):
        """Value and the reduced derivative factors F1, F2 (tau) and H1, H2 (delta)."""
        phi = -self.g * delta ** self.L if self.L != 0 else 0.0
        v = self.a * tau ** self.t * delta ** self.d * math.exp(phi)
        w = self.L * phi                       # delta * dphi/ddelta
        h1 = self.d + w
        h2 = h1 * h1 - self.d + (self.L - 1) * w
        f1 = self.t
        f2 = self.t * (self.t - 1.0)
        return v, f1, f2, h1, h2


class GaussianTerm:
    """a tau^t delta^d exp(A (delta - E)^L + B (tau - G)^P), the signs of A and B as written."""

    def __init__(self, a, t, d, l, p, A, B, G, E):
        self.a, self.t, self.d = float(a), float(t), float(d)
        self.L = int(float(l))
        self.P = float(p)
        self.A, self.B, self.G, self.E = float(A), float(B), float(G), float(E)

    def parts(self, tau, delta):
        x = delta - self.E
        y = tau - self.G
        phi_d = self.A * x ** self.L if self.A != 0.0 else 0.0
        phi_t = self.B * y ** self.P if self.B != 0.0 else 0.0
        v = self.a * tau ** self.t * delta ** self.d * math.exp(phi_d + phi_t)
        if self.A != 0.0:
            d1 = self.A * self.L * x ** (self.L - 1) * delta
            d2 = self.A * self.L * (self.L - 1) * x ** (self.L - 2) * delta * delta
        else:
            d1 = d2 = 0.0
        if self.B != 0.0:
            t1 = self.B * self.P * y ** (self.P - 1.0) * tau
            t2 = self.B * self.P * (self.P - 1.0) * y ** (self.P - 2.0) * tau * tau
        else:
            t1 = t2 = 0.0
        h1 = self.d + d1
        h2 = h1 * h1 - self.d + d2
        f1 = self.t + t1
        f2 = f1 * f1 - self.t + t2
        return v, f1, f2, h1, h2


class ThirdBlockTerm:
    """a tau^t delta^d exp(A (delta - E)^2 + 1/(B (tau - G)^2 + Bb))."""

    def __init__(self, a, t, d, l, p, A, B, G, E, Bb):
        self.a, self.t, self.d = float(a), float(t), float(d)
        self.A, self.B, self.G, self.E, self.Bb = (float(A), float(B), float(G), float(E),
                                                  float(Bb))

    def parts(self, tau, delta):
        x = delta - self.E
        y = tau - self.G
        q = self.B * y * y + self.Bb
        v = self.a * tau ** self.t * delta ** self.d * math.exp(self.A * x * x + 1.0 / q)
        h1 = self.d + 2.0 * self.A * delta * x
        h2 = h1 * h1 - self.d + 2.0 * self.A * delta * delta
        g1 = -2.0 * self.B * y / (q * q)                      # d(1/q)/dtau
        g2 = (8.0 * self.B * self.B * y * y / q - 2.0 * self.B) / (q * q)
        f1 = self.t + tau * g1
        f2 = f1 * f1 - self.t + tau * tau * g2
        return v, f1, f2, h1, h2


class NonAnalyticTerm:
    """n Delta^b delta psi, Delta = theta^2 + B ((delta-1)^2)^a,
    theta = (1 - tau) + A ((delta-1)^2)^(1/(2 beta)), psi = exp(-C (delta-1)^2 - D (tau-1)^2),
    with the published derivatives of the critical-region terms of the water formulation."""

    def __init__(self, n, b, beta, A, C, D, B, a):
        self.n, self.b, self.beta = float(n), float(b), float(beta)
        self.A, self.C, self.D, self.B, self.ae = (float(A), float(C), float(D), float(B),
                                                   float(a))

    def derivatives(self, tau, delta):
        n, b, beta, A, C, D, B, a = (self.n, self.b, self.beta, self.A, self.C, self.D, self.B,
                                     self.ae)
        u = delta - 1.0
        u2 = u * u
        theta = (1.0 - tau) + A * u2 ** (0.5 / beta)
        big = theta * theta + B * u2 ** a
        psi = math.exp(-C * u2 - D * (tau - 1.0) ** 2)
        psi_d = -2.0 * C * u * psi
        psi_dd = (2.0 * C * u2 - 1.0) * 2.0 * C * psi
        psi_t = -2.0 * D * (tau - 1.0) * psi
        psi_tt = (2.0 * D * (tau - 1.0) ** 2 - 1.0) * 2.0 * D * psi
        psi_dt = 4.0 * C * D * u * (tau - 1.0) * psi
        big_d = u * (A * theta * 2.0 / beta * u2 ** (0.5 / beta - 1.0)
                     + 2.0 * B * a * u2 ** (a - 1.0))
        big_dd = (big_d / u + u2 * (4.0 * B * a * (a - 1.0) * u2 ** (a - 2.0)
                                    + 2.0 * (A / beta) ** 2 * (u2 ** (0.5 / beta - 1.0)) ** 2
                                    + A * theta * 4.0 / beta * (0.5 / beta - 1.0)
                                    * u2 ** (0.5 / beta - 2.0)))
        db = big ** b
        db_d = b * big ** (b - 1.0) * big_d
        db_dd = b * (big ** (b - 1.0) * big_dd + (b - 1.0) * big ** (b - 2.0) * big_d ** 2)
        db_t = -2.0 * theta * b * big ** (b - 1.0)
        db_tt = 2.0 * b * big ** (b - 1.0) + 4.0 * theta * theta * b * (b - 1.0) * big ** (b - 2.0)
        db_dt = (-A * b * 2.0 / beta * big ** (b - 1.0) * u * u2 ** (0.5 / beta - 1.0)
                 - 2.0 * theta * b * (b - 1.0) * big ** (b - 2.0) * big_d)
        v = n * db * delta * psi
        phi_d = n * (db * (psi + delta * psi_d) + db_d * delta * psi)
        phi_dd = n * (db * (2.0 * psi_d + delta * psi_dd) + 2.0 * db_d * (psi + delta * psi_d)
                      + db_dd * delta * psi)
        phi_t = n * delta * (db_t * psi + db * psi_t)
        phi_tt = n * delta * (db_tt * psi + 2.0 * db_t * psi_t + db * psi_tt)
        phi_dt = n * (db * (psi_t + delta * psi_dt) + delta * db_d * psi_t
                      + db_t * (psi + delta * psi_d) + db_dt * delta * psi)
        return {"00": v, "01": delta * phi_d, "02": delta * delta * phi_dd, "10": tau * phi_t,
                "20": tau * tau * phi_tt, "11": tau * delta * phi_dt}


def second_block_term(row):
    """Term of a 12-number second-block line: nonanalytic when its last three numbers are set."""
    row = [float(x) for x in row]
    if all(abs(x) > 1e-20 for x in row[9:12]):
        a, t, d, l, p, b, beta, big_a, c, big_d, big_b, ae = row
        if (t, d) != (0.0, 1.0):
            raise ValueError("nonanalytic terms carry t = 0 and d = 1")
        return NonAnalyticTerm(a, b, beta, big_a, c, big_d, big_b, ae)
    if any(abs(x) > 1e-20 for x in row[9:12]):
        raise ValueError("second-block line with a partial nonanalytic tail")
    return GaussianTerm(*row[:9])


def residual(terms, tau, delta):
    """alpha_r and its reduced derivatives: dict with keys 00, 01, 02, 10, 20, 11
    (key ij = tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j)."""
    out = dict.fromkeys(("00", "01", "02", "10", "20", "11"), 0.0)
    for term in terms:
        if isinstance(term, NonAnalyticTerm):
            for key, value in term.derivatives(tau, delta).items():
                out[key] += value
            continue
        v, f1, f2, h1, h2 = term.parts(tau, delta)
        out["00"] += v
        out["01"] += v * h1
        out["02"] += v * h2
        out["10"] += v * f1
        out["20"] += v * f2
        out["11"] += v * f1 * h1
    return out


class IdealGasCp:
    """cp0 = R (sum c (T/Tr)^n + sum c x^2 e^x / (e^x - 1)^2), x = theta/T."""

    def __init__(self, t_red, power, planck):
        self.t_red = float(t_red)
        self.power = [(float(c), float(n)) for c, n in power]
        self.planck = [(float(c), float(th)) for c, th in planck]

    def cp0_over_r(self, T):
        total = sum(c * (T / self.t_red) ** n for c, n in self.power)
        for c, theta in self.planck:
            x = theta / T
            if 0.0 < x < 200.0:
                e = math.exp(x)
                total += c * x * x * e / (e - 1.0) ** 2
        return total


class Fluid:
    """An FEQ equation of state with its CPP ideal-gas part."""

    def __init__(self, t_red, d_red, r_gas, molar_mass, terms, ideal=None):
        self.t_red, self.d_red = float(t_red), float(d_red)
        self.r = float(r_gas)
        self.m = float(molar_mass)
        self.terms = terms
        self.ideal = ideal

    def ar(self, T, D):
        return residual(self.terms, self.t_red / T, D / self.d_red)

    def pressure(self, T, D):
        a = self.ar(T, D)
        return D * self.r * T * (1.0 + a["01"])

    def dp_dd(self, T, D):
        a = self.ar(T, D)
        return self.r * T * (1.0 + 2.0 * a["01"] + a["02"])

    def caloric(self, T, D):
        """cv, cp [J/(mol K)] and speed of sound [m/s]."""
        a = self.ar(T, D)
        cv0 = self.ideal.cp0_over_r(T) - 1.0          # -tau^2 alpha0_tautau
        cv_r = cv0 - a["20"]
        num = (1.0 + a["01"] - a["11"]) ** 2
        den = 1.0 + 2.0 * a["01"] + a["02"]
        cv = self.r * cv_r
        cp = cv + self.r * num / den
        w2 = self.r * T / (self.m / 1000.0) * (den + num / cv_r)
        return cv, cp, math.sqrt(w2)

    def gibbs_residual(self, T, D):
        """g/(RT) without its density-independent part."""
        a = self.ar(T, D)
        return a["00"] + a["01"] + math.log(D)

    def density(self, T, p, D_start):
        """Density at T and p by Newton's method from D_start (stays on the start's branch)."""
        D = D_start
        for _ in range(200):
            f = self.pressure(T, D) - p
            dfd = self.dp_dd(T, D)
            step = f / dfd
            if step > 0.5 * D:
                step = 0.5 * D
            elif step < -0.5 * D:
                step = -0.5 * D
            D -= step
            if abs(step) < 1e-15 * D:
                break
        return D

    def saturation(self, T, DL, DV):
        """Saturated liquid and vapour densities and the pressure at T (equal p and g) from
        starting values. The pressure is the vapour's: in the liquid, 1 + delta alpha_r,delta
        cancels to a few parts in a thousand at low pressure and carries the rounding of the
        term sum."""
        for _ in range(100):
            pl, pv = self.pressure(T, DL), self.pressure(T, DV)
            gl, gv = self.gibbs_residual(T, DL), self.gibbs_residual(T, DV)
            kl, kv = self.dp_dd(T, DL), self.dp_dd(T, DV)
            # d(g/RT)/dD = (dp/dD)/(D R T) * 1/D ... per phase: (1/(R T D)) dp/dD
            gl_d = kl / (self.r * T * DL)
            gv_d = kv / (self.r * T * DV)
            f1, f2 = pl - pv, gl - gv
            det = kl * (-gv_d) - (-kv) * gl_d
            dl = (f1 * (-gv_d) - (-kv) * f2) / det
            dv = (kl * f2 - gl_d * f1) / det
            DL -= dl
            DV -= dv
            if abs(dl) < 1e-14 * DL and abs(dv) < 1e-14 * DV:
                break
        return DL, DV, self.pressure(T, DV)
