"""Reference values for the page's tables of functions, made apart from the
page's own arithmetic: Python's decimal module at 60 significant digits for
log10, ln, sqrt, 1/X and e^X, and this file's own series for sin, cos and
tan of degrees, each rounded to the table's decimals with halves away from
zero.

Reads on standard input a JSON list of {"name", "from", "step", "lines",
"decimals"}, from and step as decimal strings; writes a JSON list of
{"xs", "values"}: each line's X = from + k step, exactly, with as many
decimals as from and step have, and its value as a decimal string with the
decimals asked for (tests/web/fntable.test.js).
"""

import json
import sys
from decimal import Decimal, localcontext, ROUND_HALF_UP

DIGITS = 60


def pi():
    """pi by Machin's formula, 16 atan(1/5) - 4 atan(1/239), to the
    context's precision."""
    def atan_inverse(n):
        # atan(1/n) = sum (-1)^k / ((2k + 1) n^(2k + 1))
        total = Decimal(0)
        power = Decimal(1) / n
        k = 0
        while True:
            term = power / (2 * k + 1)
            if term == 0 or abs(term) < Decimal(10) ** -(DIGITS + 10):
                return total
            total += -term if k % 2 else term
            power /= n * n
            k += 1
    return 16 * atan_inverse(5) - 4 * atan_inverse(239)


def sin_cos(radians):
    """sin and cos by their Taylor series, the argument first brought
    within a quarter turn of 0 (the caller gives at most half a turn)."""
    s = c = Decimal(0)
    term_s, term_c = radians, Decimal(1)
    square = radians * radians
    n = 0
    while term_s != 0 or term_c != 0:
        s += term_s
        c += term_c
        term_s = -term_s * square / ((2 * n + 2) * (2 * n + 3))
        term_c = -term_c * square / ((2 * n + 1) * (2 * n + 2))
        n += 1
        if abs(term_s) < Decimal(10) ** -(DIGITS + 10) and abs(term_c) < Decimal(10) ** -(DIGITS + 10):
            break
    return s, c


def trig(name, x):
    with localcontext() as exact:
        exact.prec = 1000           # the argument's reduction is exact
        a = x % 360
        if a < 0:
            a += 360
        if a > 180:
            a -= 360                # -180 < a <= 180
    s, c = sin_cos(a * pi() / 180)
    return {'sin': s, 'cos': c, 'tan': s / c if c else None}[name]


def value(name, x):
    if name == 'log10':
        return x.log10()
    if name == 'ln':
        return x.ln()
    if name == 'sqrt':
        return x.sqrt()
    if name == 'recip':
        return 1 / x
    if name == 'exp':
        return x.exp()
    return trig(name, x)


def main():
    out = []
    for table in json.load(sys.stdin):
        unit = Decimal(1).scaleb(-table['decimals'])
        start, step = Decimal(table['from']), Decimal(table['step'])
        places = max(0, -start.as_tuple().exponent, -step.as_tuple().exponent)
        xs, values = [], []
        for k in range(table['lines']):
            with localcontext() as ctx:
                ctx.prec = 1000
                x = start + k * step
                xs.append(format(x.quantize(Decimal(1).scaleb(-places)), 'f'))
                ctx.prec = DIGITS
                v = value(table['name'], x)
                ctx.prec = 1000
                v = v.quantize(unit, rounding=ROUND_HALF_UP)
                values.append(format(abs(v) if v == 0 else v, 'f'))
        out.append({'xs': xs, 'values': values})
    json.dump(out, sys.stdout)


main()
