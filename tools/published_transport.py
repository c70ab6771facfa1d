"""Published transport correlations of carbon dioxide (conductivity), ethane, methane
(conductivity) and R23, in plain Python, and the fits of the parts the fluid-file sections do
not hold exactly.

The forms and constants are those of the publications (see the project's coefficient notes):
- carbon dioxide, dilute-gas conductivity: Huber et al., J. Phys. Chem. Ref. Data 45, 013102
  (2016), eq. 3;
- ethane, viscosity and dilute-gas conductivity: Friend, Ingham, Ely, J. Phys. Chem. Ref. Data
  20, 275 (1991);
- methane, conductivity: Friend, Ely, Ingham, J. Phys. Chem. Ref. Data 18, 583 (1989);
- R23, viscosity and conductivity: Shan, Penoncello, Jacobsen, ASHRAE Transactions 106 (2000).
The residual and critical parts of the carbon-dioxide and ethane conductivities come from the
coefficient collection and are written by make_fluid_files.py as they stand.

Used by make_fluid_files.py (the sections of these four fluids and the fitted terms) and by
check_transport.py (the written sections against the published forms). Standard library only.
Units: T in K, D in mol/dm3, viscosity in uPa s, conductivity in W/(m K).
"""

import math

# Gas constant of the library's transport formulas, and the one of the R23 publication.
R_LIBRARY = 8.3144598
R_R23 = 8.31451

# --- carbon dioxide: dilute-gas conductivity, mW/(m K) ----------------------------------------
CO2_TC = "304.1282"
CO2_L = ["0.0151874307", "0.0280674040", "0.0228564190", "-0.00741624210"]


def co2_lambda0(T):
    tr = T / float(CO2_TC)
    return math.sqrt(tr) / sum(float(l) / tr ** i for i, l in enumerate(CO2_L)) / 1000.0


# --- ethane and methane: the dilute-gas viscosity of Friend et al. ----------------------------
# 1/Omega* = sum C_i T*^((i-1)/3 - 1); eta0 = F sqrt(T*) / Omega*, T* = T/(epsilon/k)
FRIEND_C = ["-3.0328138281", "16.918880086", "-37.189364917", "41.288861858", "-24.615921140",
            "8.9488430959", "-1.8739245042", "0.20966101390", "-9.6570437074e-3"]


def friend_eta0(T, factor, eps_k):
    ts = T / eps_k
    return factor * math.sqrt(ts) * sum(float(c) * ts ** (i / 3.0 - 1.0)
                                        for i, c in enumerate(FRIEND_C))


def eucken_lambda0(eta0, factor, f_int, cv0_r):
    """Dilute-gas conductivity of Friend et al.: factor eta0 (3.75 - f_int (1.5 - cv0/R))."""
    return factor * eta0 * (3.75 - f_int * (1.5 - cv0_r))


# --- ethane ------------------------------------------------------------------------------------
ETHANE_EPS_K, ETHANE_ETA0_FACTOR = "245.0", "12.0085"
ETHANE_T_RED, ETHANE_D_RED, ETHANE_ETA_FACTOR = "305.33", "6.870", "15.977"
# higher-order viscosity: g_i delta^r_i tau^s_i, terms 1-9 the numerator, 10-11 the denominator
ETHANE_ETA_TERMS = [
    ("0.47177003", 1, 0), ("-0.23950311", 1, 1), ("0.39808301", 2, 0), ("-0.27343335", 2, 1),
    ("0.35192260", 2, "1.5"), ("-0.21101308", 3, 0), ("-0.00478579", 3, 2),
    ("0.07378129", 4, 0), ("-0.030435255", 4, 1), ("-0.30435286", 1, 0), ("0.001215675", 1, 1)]
ETHANE_L0_FACTOR = "0.276505e-3"                  # W/(m K) per uPa s
ETHANE_FINT = ("1.7104147", "-0.6936482")         # f_int = a + b / T*


def ethane_eta0(T):
    return friend_eta0(T, float(ETHANE_ETA0_FACTOR), float(ETHANE_EPS_K))


def ethane_eta(T, D):
    delta, tau = D / float(ETHANE_D_RED), float(ETHANE_T_RED) / T
    terms = [float(g) * delta ** r * tau ** float(s) for g, r, s in ETHANE_ETA_TERMS]
    return ethane_eta0(T) + float(ETHANE_ETA_FACTOR) * sum(terms[:9]) / (1.0 + sum(terms[9:]))


def ethane_lambda0(T, cv0_r):
    f_int = float(ETHANE_FINT[0]) + float(ETHANE_FINT[1]) * float(ETHANE_EPS_K) / T
    return eucken_lambda0(ethane_eta0(T), float(ETHANE_L0_FACTOR), f_int, cv0_r)


# --- methane: conductivity, mW/(m K) -------------------------------------------------------------
METHANE_EPS_K, METHANE_ETA0_FACTOR = "174.0", "10.50"
METHANE_T_RED, METHANE_D_RED = "190.55", "10.139"
METHANE_L0_FACTOR = "0.51828e-3"                  # W/(m K) per uPa s
METHANE_FINT = ("1.458850", "-0.4377162")
METHANE_RES_FACTOR = "6.29638e-3"                 # W/(m K)
# residual j_i delta^r_i tau^s_i, and j7 delta^2 / delta_s
METHANE_RES_TERMS = [("2.4149207", 1, 0), ("0.55166331", 3, 0), ("-0.52837734", 4, 0),
                     ("0.073809553", 4, 1), ("0.24465507", 5, 0), ("-0.047613626", 5, 1)]
METHANE_J7 = "1.5554612"
# Reduced saturated-vapour density of the publication (the same function the library's
# background marker -99 evaluates): ln(D''/Dc) = sum c y^e, y = (1 - T/Tc)^(1/3).
METHANE_DV_TERMS = [(-1.880284, 1.062), (-3.000648, 4.5), (-5.251169, 7.5), (-13.191869, 12.5),
                    (-37.553961, 23.5), (-2.8526531, 2.5)]


def reduced_vapour_density(T, tc):
    y = (1.0 - T / tc) ** (1.0 / 3.0)
    return math.exp(sum(c * y ** e for c, e in METHANE_DV_TERMS))


def methane_delta_s(T, D):
    """delta_s of the residual: the reduced saturated-vapour density below Tc at vapour
    densities, else 1."""
    tc, dc = float(METHANE_T_RED), float(METHANE_D_RED)
    if T >= tc or D >= dc:
        return 1.0
    return reduced_vapour_density(T, tc)


def methane_eta0(T):
    return friend_eta0(T, float(METHANE_ETA0_FACTOR), float(METHANE_EPS_K))


def methane_lambda0(T, cv0_r):
    f_int = float(METHANE_FINT[0]) + float(METHANE_FINT[1]) * float(METHANE_EPS_K) / T
    return eucken_lambda0(methane_eta0(T), float(METHANE_L0_FACTOR), f_int, cv0_r)


def methane_residual(T, D):
    delta, tau = D / float(METHANE_D_RED), float(METHANE_T_RED) / T
    s = sum(float(j) * delta ** r * tau ** s for j, r, s in METHANE_RES_TERMS)
    s += float(METHANE_J7) * delta ** 2 / methane_delta_s(T, D)
    return float(METHANE_RES_FACTOR) * s


# --- R23 ----------------------------------------------------------------------------------------
# X = ((rhoL - D)/rhoL)^C1 X_dilute + (D/rhoL)^C1 X_liquid + X_crit
R23_CRIT_D, R23_CRIT_T = "7.5114", "299.2793"
R23_VISCOSITY = dict(C1="1.3163", C2="0.1832", dG="771.23", rhoL="32.174", Xmax="3.967")
R23_CONDUCTIVITY = dict(C1="0.94215", C2="0.14914", dG="2508.58", rhoL="68.345", Xmax="25")
R23_M, R23_SIGMA, R23_EPS_K = "70.014", "0.4278", "243.91"
R23_OMEGA = ["0.4425728", "-0.5138403", "0.1547566", "-0.02821844", "0.001578286"]
R23_ETA0_FACTOR = ("1.25", "0.021357")             # 1.25 x the Chapman-Enskog constant
R23_LAMBDA0 = ("-2.5370", "0.05366")               # B1 + B2 T, mW/(m K)


def r23_eta0(T):
    y = math.log(T / float(R23_EPS_K))
    omega = math.exp(sum(float(a) * y ** k for k, a in enumerate(R23_OMEGA)))
    factor = float(R23_ETA0_FACTOR[0]) * float(R23_ETA0_FACTOR[1])
    return factor * math.sqrt(float(R23_M) * T) / (float(R23_SIGMA) ** 2 * omega)


def _r23(T, D, p, dilute):
    c1, c2, dg = float(p["C1"]), float(p["C2"]), float(p["dG"])
    rho_l, x_max = float(p["rhoL"]), float(p["Xmax"])
    liquid = c2 * rho_l ** 2 / (rho_l - D) * math.sqrt(T) * math.exp(
        D / (rho_l - D) * dg / (R_R23 * T))
    c, u = D - float(R23_CRIT_D), T - float(R23_CRIT_T)
    crit = 4.0 * x_max / ((math.exp(c) + math.exp(-c)) * (math.exp(u) + math.exp(-u)))
    return ((rho_l - D) / rho_l) ** c1 * dilute + (D / rho_l) ** c1 * liquid + crit


def r23_eta(T, D):
    return _r23(T, D, R23_VISCOSITY, r23_eta0(T))


def r23_lambda(T, D):
    dilute = float(R23_LAMBDA0[0]) + float(R23_LAMBDA0[1]) * T
    return _r23(T, D, R23_CONDUCTIVITY, dilute) / 1000.0


# --- simplified Olchowy-Sengers critical enhancement --------------------------------------------
K_BOLTZMANN = R_LIBRARY / 6.022140857e23


def olchowy_sengers(model, T, D, eta, p):
    """Enhancement in W/(m K) with the published constants p (nu, gamma, R0, xi0, Gamma, qD,
    Tref) and the critical pressure and density pc, dc; model gives dp/dD, cv, cp."""
    if T > p["Tref"] or D <= 0.0:
        return 0.0
    dchi = p["pc"] * D / p["dc"] ** 2 * (1.0 / model.dp_dd(T, D)
                                         - p["Tref"] / T / model.dp_dd(p["Tref"], D))
    if dchi <= 0.0:
        return 0.0
    xi = p["xi0"] * (dchi / p["Gamma"]) ** (p["nu"] / p["gamma"])
    y = p["qD"] * xi
    cv, cp, _ = model.caloric(T, D)
    omega = 2.0 / math.pi * ((cp - cv) / cp * math.atan(y) + cv / cp * y)
    omega0 = 2.0 / math.pi * (1.0 - math.exp(-1.0 / (1.0 / y + (y * p["dc"] / D) ** 2 / 3.0)))
    return K_BOLTZMANN * cp * T * D * p["R0"] * (omega - omega0) * 1e9 / (6.0 * math.pi * eta * xi)


# --- fits -----------------------------------------------------------------------------------------

def least_squares(rows, rhs):
    """Coefficients c minimising sum (rows[i] . c - rhs[i])^2, by modified Gram-Schmidt."""
    n = len(rows[0])
    q = [[row[j] for row in rows] for j in range(n)]
    r = [[0.0] * n for _ in range(n)]
    for j in range(n):
        for k in range(j):
            r[k][j] = sum(a * b for a, b in zip(q[k], q[j]))
            q[j] = [b - r[k][j] * a for a, b in zip(q[k], q[j])]
        r[j][j] = math.sqrt(sum(b * b for b in q[j]))
        q[j] = [b / r[j][j] for b in q[j]]
    y = [sum(a * b for a, b in zip(q[j], rhs)) for j in range(n)]
    c = [0.0] * n
    for j in reversed(range(n)):
        c[j] = (y[j] - sum(r[j][k] * c[k] for k in range(j + 1, n))) / r[j][j]
    return c


# Exponents of the fitted denominator of methane's dilute-gas conductivity, in T/(epsilon/k).
METHANE_DENOMINATOR_EXPONENTS = [-1.0, -0.5, 0.0, 0.5, 1.0]


def methane_dilute_denominator(eta0_own, t_low, t_high, points=400):
    """Methane's dilute-gas conductivity, factor eta0 (3.75 - f_int (1.5 - cv0/R)), takes eta0
    from the publication's own dilute-gas viscosity, while the library's Eucken form takes it
    from the fluid's viscosity model, eta0_own(T). Returns the terms (a, t) of the denominator
    sum a (T/(epsilon/k))^t that stands for eta0_own/eta0, fitted by least squares in the
    relative error over t_low..t_high (logarithmic spacing)."""
    eps_k = float(METHANE_EPS_K)
    rows, rhs = [], []
    for k in range(points):
        T = t_low * (t_high / t_low) ** (k / (points - 1))
        ratio = eta0_own(T) / methane_eta0(T)
        rows.append([(T / eps_k) ** e / ratio for e in METHANE_DENOMINATOR_EXPONENTS])
        rhs.append(1.0)
    return list(zip(least_squares(rows, rhs), METHANE_DENOMINATOR_EXPONENTS))
