#!/usr/bin/env python3
"""Expected trendline fits for test_sim_chart_trend.cpp, computed apart from
the program: least squares by the normal equations (Gauss-Jordan, written anew here)
on the data or its logarithms; R^2 = 1 - SSE/SST (SST about the mean, or
about the set intercept when one is set; exp and power in ln y, as fitted).
Run it and paste the rows into the test's table."""
import math

def lstsq(us, vs, powers):
    # Normal equations in floats (the transformed data is not rational).
    n = len(powers)
    a = [[sum(u ** (p + q) for u in us) for q in powers] for p in powers]
    b = [sum(v * u ** p for u, v in zip(us, vs)) for p in powers]
    for c in range(n):
        piv = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[piv] = a[piv], a[c]
        b[c], b[piv] = b[piv], b[c]
        for r in range(n):
            if r != c:
                f = a[r][c] / a[c][c]
                a[r] = [x - f * y for x, y in zip(a[r], a[c])]
                b[r] -= f * b[c]
    return [b[i] / a[i][i] for i in range(n)]

def fit(kind, xs, ys, order=2, intercept=None):
    us = [math.log(x) for x in xs] if kind in ("log", "power") else list(xs)
    vs = [math.log(y) for y in ys] if kind in ("power", "exp") else list(ys)
    degree = order if kind == "poly" else 1
    if intercept is not None:
        about = math.log(intercept) if kind == "exp" else intercept
        c = [about] + lstsq(us, [v - about for v in vs], list(range(1, degree + 1)))
    else:
        about = None
        c = lstsq(us, vs, list(range(0, degree + 1)))
    fitted = [sum(ci * u ** i for i, ci in enumerate(c)) for u in us]
    centre = about if about is not None else sum(vs) / len(vs)
    sse = sum((v - f) ** 2 for v, f in zip(vs, fitted))
    sst = sum((v - centre) ** 2 for v in vs)
    r2 = 1 - sse / sst
    if kind in ("power", "exp"):
        c[0] = math.exp(c[0])
    return c, r2

def at(kind, c, x):
    if kind == "log":
        return c[0] + c[1] * math.log(x)
    if kind == "power":
        return c[0] * x ** c[1]
    if kind == "exp":
        return c[0] * math.exp(c[1] * x)
    return sum(ci * x ** i for i, ci in enumerate(c))

CASES = [
    ("linear", [1, 2, 3, 4, 5, 6], [3, 5, 4, 8, 9, 12], 2, None, 7),
    ("linear intercept", [1, 2, 3, 4, 5, 6], [3, 5, 4, 8, 9, 12], 2, 1.0, 7),
    ("log", [1, 2, 3, 4, 5, 6], [2, 5, 6.5, 7, 8.2, 8.4], 2, None, 8),
    ("poly 2", [1, 2, 3, 4, 5, 6], [9, 4, 2, 3, 7, 12], 2, None, 7),
    ("poly 3", [1, 2, 3, 4, 5, 6, 7], [1, 8, 10, 9, 11, 20, 40], 3, None, 8),
    ("power", [1, 2, 3, 4, 5, 6], [1.5, 4.1, 7.9, 12.2, 17.5, 23], 2, None, 7),
    ("exp", [1, 2, 3, 4, 5, 6], [2, 3.1, 4.4, 7.2, 10.5, 16], 2, None, 7),
    ("exp intercept", [1, 2, 3, 4, 5, 6], [2, 3.1, 4.4, 7.2, 10.5, 16], 2, 1.5, 7),
    ("scatter x", [0.5, 1.5, 2, 4, 7], [10, 8, 7.5, 4, 1], 2, None, 8),
]

for name, xs, ys, order, intercept, probe in CASES:
    kind = name.split()[0] if name != "scatter x" else "linear"
    c, r2 = fit(kind, xs, ys, order, intercept)
    print('    QTest::newRow("%s") << "%s" << %d << %s << Xs{%s} << Xs{%s} << Xs{%s} << %.12g << %r << %r;' % (
        name, kind, order, "std::optional<double>(%r)" % intercept if intercept is not None else "std::optional<double>()",
        ", ".join(repr(float(x)) for x in xs), ", ".join(repr(float(y)) for y in ys),
        ", ".join("%.12g" % v for v in c), r2, float(probe), float(at(kind, c, probe))))
