#!/usr/bin/env python3
"""An independent model of BELKO's printed reports.

Runs the built program on random wells, economics and counts (a script on
standard input, the reports to a file through BELKO_PRINTER) and compares
every printed byte with what this model computes from the formulas and text
rules of the program's description: single-precision storage of every value,
the decline fits on logarithms, the month step, the calendar, the print
zones, the number text and the pictures.

    belko_model.py PATH_TO_BELKO [WELLS] [SEED]
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal, localcontext
from fractions import Fraction

FLT_MAX = struct.unpack("<f", struct.pack("<I", 0x7F7FFFFF))[0]

# ---------------------------------------------------------------- numbers


def f32(x):
    """x rounded to the nearest single (ties to even)."""
    if math.isnan(x):
        return 0.0
    if x >= FLT_MAX or x <= -FLT_MAX:
        return math.copysign(FLT_MAX, x) if abs(x) > FLT_MAX else x
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(FLT_MAX, x)


def _bits(v):
    return struct.unpack("<I", struct.pack("<f", v))[0]


def _from_bits(b):
    return struct.unpack("<f", struct.pack("<I", b))[0]


def typed(text):
    """The single a typed decimal number stands for, rounded once."""
    exact = Fraction(text.strip() or "0")
    near = f32(float(exact))
    candidates = [near]
    if near != 0:
        b = _bits(near)
        candidates += [_from_bits(b - 1), _from_bits(b + 1)]
    else:
        candidates += [_from_bits(1), -_from_bits(1)]
    return min(candidates, key=lambda v: (abs(Fraction(v) - exact), _bits(v) & 1))


def number_text(v):
    """A sign position, at most 7 significant digits, one trailing blank."""
    if v == 0:
        return " 0 "
    sign = "-" if v < 0 else " "
    with localcontext() as ctx:
        ctx.prec = 7
        ctx.rounding = ROUND_HALF_UP
        rounded = +Decimal(abs(v))
    t = rounded.as_tuple()
    all_digits = "".join(map(str, t.digits))
    digits = all_digits.rstrip("0") or "0"
    e = t.exponent + (len(all_digits) - len(digits))  # the last digit stands for 10^e
    n = len(digits)
    if abs(e) <= 7 and e + n <= 7:
        if e >= 0:
            body = digits + "0" * e
        elif e + n > 0:
            body = digits[: e + n] + "." + digits[e + n :]
        else:
            body = "." + "0" * (-(e + n)) + digits
    else:
        body = digits[0] + ("." + digits[1:] if n > 1 else "")
        x = e + n - 1
        body += "E" + ("-" if x < 0 else "+") + "%02d" % abs(x)
    return sign + body + " "


def picture(pic, v):
    """Rounded half up to the picture's decimals, right-aligned, "%" when too wide."""
    whole, decimals = pic.split(".")
    m = len(decimals)
    with localcontext() as ctx:
        ctx.prec = 200
        q = Decimal(abs(v)).quantize(Decimal(1).scaleb(-m), rounding=ROUND_HALF_UP)
        s = format(q, "f")
    if v < 0 and q != 0:
        s = "-" + s
    width = len(whole) + 1 + m
    return "%" + s if len(s) > width else s.rjust(width)


def whole_below(v):
    return float(math.floor(v))


# ---------------------------------------------------------------- paper


class Paper:
    """The printer side of the text facility: 80 columns, zones of 14."""

    def __init__(self):
        self.parts = []
        self.col = 0

    def _put(self, text):
        for ch in text:
            if ord(ch) >= 32:
                if self.col == 80:
                    self.parts.append("\r\n")
                    self.col = 0
                self.col += 1
            self.parts.append(ch)

    def text(self, t):
        width = sum(1 for ch in t if ord(ch) >= 32)
        if self.col > 0 and self.col + width > 80:
            self.end()
        self._put(t)

    def number(self, v):
        self.text(number_text(v))

    def using(self, pic, v):
        self.text(picture(pic, v))

    def zone(self):
        target = self.col + 14 - self.col % 14
        if target + 14 > 80:
            self.end()
        else:
            self._put(" " * (target - self.col))

    def tab(self, column):
        target = column - 1
        if self.col > target:
            self.end()
        self._put(" " * (target - self.col))

    def end(self):
        self.parts.append("\r\n")
        self.col = 0

    def empty(self, count=1):
        for _ in range(count):
            if self.col > 0:
                self.end()
            self.end()

    def line(self, t):
        self.text(t)
        self.end()

    def bytes(self):
        return "".join(self.parts).encode("latin-1")


# ---------------------------------------------------------------- the well


class Well:
    def __init__(self):
        self.operator = ""
        self.well = ""
        self.price = self.price_change = self.tax = 0.0
        self.expense = self.expense_change = 0.0
        self.doi = self.wi = self.rate = 0.0
        self.point_count = 0.0
        self.first_month = 0.0
        self.first_year = 0.0
        # the fit
        self.b_h = self.lna_h = self.b_e = self.lna_e = 0.0
        # derived at the main menu
        self.net_price = self.monthly_rate = 0.0

    def fit(self, figures):
        s = dict(lnx=0.0, x=0.0, lnq=0.0, lnx2=0.0, x2=0.0, lnxlnq=0.0, xlnq=0.0)
        for i, q in enumerate(figures):
            x = float(i + 1)
            lnx = f32(math.log(x))
            lnq = f32(math.log(q))
            s["lnx"] = f32(s["lnx"] + lnx)
            s["x"] = f32(s["x"] + x)
            s["lnq"] = f32(s["lnq"] + lnq)
            s["lnx2"] = f32(s["lnx2"] + lnx * lnx)
            s["x2"] = f32(s["x2"] + x * x)
            s["lnxlnq"] = f32(s["lnxlnq"] + lnx * lnq)
            s["xlnq"] = f32(s["xlnq"] + x * lnq)
        n = self.point_count
        self.b_h = f32((n * s["lnxlnq"] - s["lnq"] * s["lnx"]) / (n * s["lnx2"] - s["lnx"] * s["lnx"]))
        self.b_e = f32((n * s["xlnq"] - s["lnq"] * s["x"]) / (n * s["x2"] - s["x"] * s["x"]))
        self.lna_h = f32((s["lnq"] - self.b_h * s["lnx"]) / n)
        self.lna_e = f32((s["lnq"] - self.b_e * s["x"]) / n)

    def derive(self):
        self.net_price = f32((self.price - self.price * self.tax) * self.doi)
        self.monthly_rate = f32(self.rate / 12)


MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
LIMIT_MONTHS = 1200


def within(v):
    return abs(v) < FLT_MAX


class Pass:
    """One pass over the projected months onto the paper."""

    def __init__(self, well, curve, paper):
        self.w = well
        self.curve = curve
        self.p = paper
        self.period = [0.0, 0.0, 0.0]  # barrels, dollars, discounted
        self.cum = [0.0, 0.0, 0.0]
        self.month = well.first_month
        self.year = well.first_year

    def month_values(self, j):
        w = self.w
        x = f32(w.point_count + j)
        try:
            if self.curve == "H":
                raw_barrels = math.exp(w.lna_h) * math.pow(x, w.b_h)
            else:
                raw_barrels = math.exp(w.lna_e) * math.exp(w.b_e * x)
            raw_expense = w.expense / math.pow(1 - w.expense_change, j) * w.wi
            raw_price = w.net_price / math.pow(1 - w.price_change, j)
        except OverflowError:
            return None
        ok = within(raw_barrels) and within(raw_expense) and within(raw_price)
        barrels, expense, price = f32(raw_barrels), f32(raw_expense), f32(raw_price)
        raw_dollars = barrels * price - expense
        ok = ok and within(raw_dollars)
        dollars = f32(raw_dollars)
        if dollars < 1:
            dollars = 0.0
        try:
            raw_discounted = dollars / math.pow(1 + w.monthly_rate, j)
        except (OverflowError, ZeroDivisionError):
            return None
        ok = ok and within(raw_discounted)
        discounted = f32(raw_discounted)
        if discounted < 1:
            discounted = 0.0
        values = [barrels, dollars, discounted]
        if not ok or not all(within(c + v) for c, v in zip(self.cum, values)):
            return None
        return values

    def period_line(self, label):
        self.p.empty()
        self.p.zone()
        self.p.text(label)
        for v in self.period:
            self.p.zone()
            self.p.number(whole_below(v))
        self.p.end()
        self.period = [0.0, 0.0, 0.0]

    def run(self, last_month, to_limit):
        j = 1.0
        open_period = False
        while j <= last_month:
            values = self.month_values(j)
            if values is None:
                if open_period:
                    self.period_line("Accrued ")
                self.p.empty()
                self.p.line("The table stops here: month %d is beyond single precision." % j)
                return
            self.p.zone()
            self.p.text(MONTHS[int(self.month)])
            self.p.number(self.year)
            for v in values:
                self.p.zone()
                self.p.number(whole_below(v))
            self.p.end()
            reached = to_limit and values[1] == 0
            is_last = reached or j == last_month
            # closing the month
            self.month = f32(self.month + 1)
            self.period = [f32(s + v) for s, v in zip(self.period, values)]
            if is_last and self.month < 12:
                self.period_line("Accrued ")
            if self.month == 12:
                self.period_line("Annual ")
                self.p.empty()
                self.year = f32(self.year + 1)
                self.month = 0.0
            if self.year == 100:
                self.year = 0.0
            self.cum = [f32(s + v) for s, v in zip(self.cum, values)]
            if is_last:
                if to_limit and not reached:
                    self.p.empty()
                    self.p.line("The economic limit was not reached within 100 years (1200 months).")
                return
            open_period = self.month != 0
            j = f32(j + 1)


def parameter_block(p, w):
    p.zone()
    p.line(w.operator)
    p.zone()
    p.line(w.well)
    p.empty()
    for label, pic, value in [
        ("Price per bbl.         ", "####.##", w.price),
        ("Annual increase        ", "####.####", f32(w.price_change * 12)),
        ("Severance tax          ", "####.####", w.tax),
        ("Monthly expense        ", "####.##", w.expense),
        ("Annual increase        ", "####.####", f32(w.expense_change * 12)),
        ("Revenue interest       ", "####.######", w.doi),
        ("Working interest       ", "####.######", w.wi),
        ("Cash flow discounted @ ", "####.####", w.rate),
    ]:
        p.zone()
        p.text(label)
        p.using(pic, value)
        p.end()


TITLES = {"H": "Hyperbolic projection", "E": "Exponential projection"}
LIMIT_LINES = {"H": "   Economic Limit", "E": "    Economic Limit"}


def table_and_totals(p, w, curve, last_month, to_limit):
    for heading in ["Month-Yr", "Bbls.", "Dollars", "Discounted"]:
        p.zone()
        p.text(heading)
    p.end()
    p.empty(2 if curve == "H" else 1)
    run = Pass(w, curve, p)
    run.run(last_month, to_limit)
    p.empty(2 if curve == "H" else 3)
    production = "      Total projected cumulative " + ("production =" if curve == "H" else "Production =")
    for label, total in [(production, run.cum[0]), ("      Accrued Dollars to revenue interest   =", run.cum[1])]:
        p.text(label)
        p.zone()
        p.number(whole_below(total))
        p.end()
        p.empty()
    p.text("      Cum. to revenue interest discounted @")
    p.number(f32(w.rate * 100))
    p.text("%=")
    p.zone()
    p.number(whole_below(run.cum[2]))
    p.end()


def counted_report(w, curve, count):
    p = Paper()
    p.line("\x1bN\x06")
    p.empty()
    p.tab(35)
    p.text(TITLES[curve])
    p.empty(2)
    parameter_block(p, w)
    p.empty()
    p.zone()
    p.line("Hyperbolic decline equation:" if curve == "H" else "Exponential decline equation:")
    p.zone()
    p.text("Y=")
    if curve == "H":
        p.number(f32(math.exp(w.lna_h)))
        p.text("*X^")
        p.number(w.b_h)
    else:
        p.number(f32(math.exp(w.lna_e)))
        p.text("*e^(")
        p.number(w.b_e)
        p.text("*X)")
    p.end()
    p.empty()
    table_and_totals(p, w, curve, count, False)
    p.line("\f")
    return p.bytes()


def limit_report(w, curve):
    p = Paper()
    p.line("\x1bN\x06")
    p.empty(3)
    p.tab(35)
    p.line(LIMIT_LINES[curve])
    p.tab(35)
    p.line(TITLES[curve])
    p.empty(2)
    parameter_block(p, w)
    p.empty(2)
    table_and_totals(p, w, curve, LIMIT_MONTHS, True)
    p.line("\f")
    return p.bytes()


# ---------------------------------------------------------------- random runs

UPPER = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]


def decimal_text(rng, low, high, places):
    return ("%." + str(places) + "f") % rng.uniform(low, high)


# The eight economic values in the order they are asked and listed: the
# field, whether it is typed per year and kept per month, and the range and
# decimals of a random value.
ECONOMICS = [
    ("price", False, 5, 80, 2),
    ("price_change", True, -0.1, 0.15, 3),
    ("tax", False, 0, 0.1, 3),
    ("expense", False, 100, 6000, 0),
    ("expense_change", True, 0, 0.1, 3),
    ("doi", False, 0.5, 1, 4),
    ("wi", False, 0.25, 1, 4),
    ("rate", False, 0, 0.2, 3),
]


def economic_text(rng, item):
    _, _, low, high, places = ECONOMICS[item]
    return decimal_text(rng, low, high, places)


def store_economic(well, item, value):
    field, per_year, _, _, _ = ECONOMICS[item]
    setattr(well, field, f32(value / 12) if per_year else value)


def random_run(rng):
    """A script for one run and the reports it must print."""
    w = Well()
    lines = []
    w.operator = rng.choice(["Acme Oil", "Smith & Sons", "B. Jones", "Permian Ltd"])
    w.well = rng.choice(["Smith #1", "Unit 7-A", "Lease 42", "North 3"])
    lines += [w.operator, w.well]

    month = rng.randrange(12)
    month_text = rng.choice([UPPER[month], UPPER[month].lower()])
    year_text = rng.choice([str(rng.randint(80, 99)), "99", str(rng.randint(1985, 1999))])
    # Now and then a price so large that the cash flows are written in the
    # exponent form, or go beyond single precision.
    economics = [economic_text(rng, item) for item in range(8)]
    if rng.random() < 0.1:
        economics[0] = "%.3e" % (10 ** rng.uniform(20, 36.5))
    lines += [month_text, year_text] + economics
    for item, text in enumerate(economics):
        store_economic(w, item, typed(text))

    points = rng.randint(2, 8)
    lines.append(str(points))
    w.point_count = float(points)
    first = rng.uniform(200, 5000)
    decline = rng.uniform(0.75, 1.0)
    figure_texts = ["%.1f" % max(0.5, first * decline**i * rng.uniform(0.9, 1.1)) for i in range(points)]
    lines += figure_texts
    w.fit([typed(t) for t in figure_texts])
    # The calendar after the last point: the first projected month.
    m, y = float(month), typed(year_text)
    for _ in range(points):
        m = f32(m + 1)
        if m == 12:
            m, y = 0.0, f32(y + 1)
    w.first_month, w.first_year = m, y

    reports = []
    jobs = ["H", "E", "LH", "LE"]
    rng.shuffle(jobs)
    for job in jobs:
        w.derive()
        if job in ("H", "E"):
            count_text = rng.choice([str(rng.randint(1, 40)), str(rng.randint(1, 40)) + ".5", "-2", "0.5"])
            lines += ["1" if job == "H" else "2", count_text, "y"]
            reports.append(counted_report(w, job, typed(count_text)))
        else:
            lines += ["3", "1" if job == "LH" else "2", "y"]
            reports.append(limit_report(w, job[1]))
        # At the parameter menu, sometimes a change, then back to the main menu.
        if rng.random() < 0.5:
            item = rng.randrange(8)
            value = economic_text(rng, item)
            lines += [str(item + 1), value]
            store_economic(w, item, typed(value))
        lines.append("n")
    lines.append("0")
    script = "ab" + "".join(line + "\n" for line in lines)
    return script, b"".join(reports)


def first_difference(expected, actual):
    e_lines = expected.split(b"\r\n")
    a_lines = actual.split(b"\r\n")
    for i, (e, a) in enumerate(zip(e_lines, a_lines)):
        if e != a:
            return "line %d:\n  expected %r\n  actual   %r" % (i + 1, e, a)
    return "lengths differ: expected %d lines, actual %d" % (len(e_lines), len(a_lines))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    wells = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for n in range(wells):
            script, expected = random_run(rng)
            report = os.path.join(folder, "report-%d" % n)
            env = dict(os.environ, BELKO_PRINTER=report)
            run = subprocess.run([program], input=script.encode(), env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, timeout=60)
            actual = open(report, "rb").read() if os.path.exists(report) else b""
            if run.returncode != 0 or actual != expected:
                failed += 1
                print("well %d (seed %d): status %d %s" % (n, seed, run.returncode, run.stderr.decode().strip()))
                print(first_difference(expected, actual))
                print("script:\n" + script)
    print("%d passed, %d failed" % (wells - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
