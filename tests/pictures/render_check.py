#!/usr/bin/env python3
"""The SVG charts of both programs, read as XML and drawn by two renderers
nobody here wrote (rsvg-convert and headless Chromium): every reading must
have a mark where the axes' ends say it lands, in both pictures, within two
pixels, and the title must be there as text.

Usage: render_check.py TARVO BELKO WORKDIR EXAMPLES [SEED]
The README's two examples are run (their files must be the ones kept in the
folder EXAMPLES, which the README shows), then random wells. Exit status 0 when
every check holds; otherwise each failure is said on standard error."""

import csv
import os
import pathlib
import random
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
CHART = "{urn:x-tarvo-belko:chart}"
WIDTH_MM = 260.0
VIEW_WIDTH = 780.0
TOLERANCE = 2
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


# --- A small PNG reader: 8-bit greyscale, RGB or RGBA, not interlaced ------
def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, width, height, colour, depth, interlace = 8, b"", 0, 0, 0, 0, 0
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    assert depth == 8 and interlace == 0 and colour in (0, 2, 4, 6), (path, depth, colour, interlace)
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line

    def grey(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return 255
        pixel = rows[y][x * channels:(x + 1) * channels]
        if colour in (0, 4):
            value, alpha = pixel[0], (pixel[1] if colour == 4 else 255)
        else:
            value, alpha = sum(pixel[:3]) / 3, (pixel[3] if colour == 6 else 255)
        # Transparent pixels are the white page.
        return (value * alpha + 255 * (255 - alpha)) / 255

    return width, height, grey


def marked(grey, x, y):
    """A dark block of 5 x 5 pixels centred within two pixels of (x, y):
    a mark, which a line two pixels wide cannot be."""
    cx, cy = round(x), round(y)
    for dy in range(-TOLERANCE, TOLERANCE + 1):
        for dx in range(-TOLERANCE, TOLERANCE + 1):
            if all(grey(cx + dx + i, cy + dy + j) < 150 for i in range(-2, 3) for j in range(-2, 3)):
                return True
    return False


# --- Where a value lands, from the axes' ends -------------------------------
def axis_of(root, name):
    for line in root.iter(SVG + "line"):
        if line.get("id") == name:
            return line
    raise AssertionError("no " + name)


def fraction(line, value):
    import math
    low, high = float(line.get(CHART + "low")), float(line.get(CHART + "high"))
    if line.get(CHART + "log") == "1":
        if value <= low:
            return 0.0
        f = (math.log10(value) - math.log10(low)) / (math.log10(high) - math.log10(low))
    else:
        f = (value - low) / (high - low)
    return min(max(f, 0.0), 1.0)


def landing(root, x, y):
    xa, ya = axis_of(root, "x-axis"), axis_of(root, "y-axis")
    x1, x2 = float(xa.get("x1")), float(xa.get("x2"))
    y1, y2 = float(ya.get("y1")), float(ya.get("y2"))
    return x1 + fraction(xa, x) * (x2 - x1), y1 + fraction(ya, y) * (y2 - y1)


def render(svg, png_base):
    shots = []
    rsvg = png_base + "-rsvg.png"
    subprocess.run(["rsvg-convert", "-o", rsvg, svg], check=True)
    width, _, grey = read_png(rsvg)
    shots.append(("rsvg-convert", width / VIEW_WIDTH, grey))
    chrome = png_base + "-chromium.png"
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--screenshot=" + chrome, "--window-size=1000,700", pathlib.Path(os.path.abspath(svg)).as_uri()],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    _, _, grey = read_png(chrome)
    shots.append(("chromium", WIDTH_MM / 25.4 * 96 / VIEW_WIDTH, grey))
    return shots


def check_svg(svg, readings, title, work):
    text = open(svg, encoding="utf-8").read()
    for word in ("nan", "inf", "NaN", "Infinity", "<script", "<image", "href"):
        if word in text:
            fail("%s holds %s" % (svg, word))
    if shutil.which("xmllint"):
        if subprocess.run(["xmllint", "--noout", svg]).returncode != 0:
            fail("xmllint refuses " + svg)
    root = ET.parse(svg).getroot()
    if root.get("version") != "1.1":
        fail(svg + " is not SVG 1.1")
    texts = [t.text or "" for t in root.iter(SVG + "text")]
    if title not in texts or title not in (root.find(SVG + "title").text or ""):
        fail("%s: no title %r among %r" % (svg, title, texts[:3]))
    base = os.path.join(work, os.path.basename(svg)[:-4])
    for renderer, scale, grey in render(svg, base):
        for x, y in readings:
            px, py = landing(root, x, y)
            if not marked(grey, px * scale, py * scale):
                fail("%s (%s): no mark for (%g, %g) at (%.1f, %.1f)" % (svg, renderer, x, y, px * scale, py * scale))


# --- The sessions -----------------------------------------------------------
def lines(*values):
    return "".join(str(v) + "\n" for v in values)


def tarvo_keys(header, points, decrement, abandonment):
    keys = "  " + lines(*header) + "1" + lines(5000, 150, 14.65, len(points))
    for psig, mcf in points:
        keys += lines(psig, 70, mcf, 0.7)
    return keys + lines(decrement, abandonment) + "  nn" + lines(0)


def belko_keys(operator, well, months):
    return ("ab" + lines(operator, well, "JAN", 90, 18.5, 0.05, 0.07, 1500, 0.03, 0.875, 1, 0.1, len(months)) +
            lines(*months) + lines(1, 12, "n", "n", 3, 1, "n", "n", 0))


def run(program, keys, arguments, env_name):
    env = dict(os.environ, **{env_name: "|cat > /dev/null"})
    result = subprocess.run([program] + arguments, input=keys.encode(), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=env, timeout=300)
    if result.returncode != 0:
        fail("%s %s ended with %d: %s" % (program, arguments, result.returncode, result.stderr.decode()))


def table_columns(path, name, *columns):
    """The rows of the table of that name in a --csv file (its name row, its
    header row, then its rows up to the next name row or blank row), as
    tuples of the named columns' numbers."""
    rows = list(csv.reader(open(path, newline="")))
    for k, row in enumerate(rows):
        if row == [name]:
            header = rows[k + 1]
            at = [header.index(c) for c in columns]
            found = []
            for r in rows[k + 2:]:
                if len(r) < 2:
                    break
                found.append(tuple(float(r[i]) for i in at))
            return found
    fail("no table %r in %s" % (name, path))
    return []


def tarvo_case(tarvo, work, name, header, points, decrement, abandonment):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    table = os.path.join(folder, "tables.csv")
    run(tarvo, tarvo_keys(header, points, decrement, abandonment), ["--svg", folder, "--csv", table], "TARVO_PRINTER")
    readings = table_columns(table, "points pass 1", "cumulative mcf", "P/Z psia")
    svg = os.path.join(folder, header[1].replace("/", "_") + "-pass-1.svg")
    if not os.path.exists(svg):
        fail("no " + svg)
        return
    check_svg(svg, readings, header[0] + ", " + header[1], work)


def belko_case(belko, work, name, operator, well, months):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    run(belko, belko_keys(operator, well, months), ["--svg", folder], "BELKO_PRINTER")
    readings = [(k, float(q)) for k, q in enumerate(months)]
    for n in (1, 2):
        svg = os.path.join(folder, "%s-projection-%d.svg" % (well, n))
        if not os.path.exists(svg):
            fail("no " + svg)
            continue
        check_svg(svg, readings, operator + ", " + well, work)


def main():
    tarvo, belko, work, examples = sys.argv[1:5]
    seed = int(sys.argv[5]) if len(sys.argv) > 5 else 26
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # The README's examples.
    tarvo_case(tarvo, work, "readme-tarvo", ["Acme", "Smith #1", "", "", "Texas"],
               [(3000, 0), (2500, 1000000), (2000, 2000000)], 500, 100)
    belko_case(belko, work, "readme-belko", "Acme Oil", "Smith #1", [1000, 800, 640])
    for made, kept in (("readme-tarvo/Smith #1-pass-1.svg", "tarvo-pass-1.svg"),
                       ("readme-belko/Smith #1-projection-1.svg", "belko-projection-1.svg")):
        made_path, kept_path = os.path.join(work, made), os.path.join(examples, kept)
        if not os.path.exists(made_path) or open(made_path, "rb").read() != open(kept_path, "rb").read():
            fail("%s is not what the README's example writes now (%s)" % (kept_path, made_path))
    rng = random.Random(seed)
    for k in range(3):
        count = rng.randint(2, 8)
        psig = rng.uniform(2000, 6000)
        points, mcf = [], 0
        for _ in range(count):
            points.append((round(psig), round(mcf)))
            psig *= rng.uniform(0.75, 0.97)
            mcf += rng.uniform(1e4, 5e6)
        tarvo_case(tarvo, work, "tarvo-%d" % k, ["Operator %d" % k, "Well %d" % k, "", "", "TX"], points,
                   rng.choice([50, 250, 500]), rng.choice([100, 300]))
    for k in range(3):
        rate, months = rng.uniform(50, 20000), []
        for _ in range(rng.randint(2, 40)):
            months.append(max(1, round(rate * rng.uniform(0.8, 1.2))))
            rate *= rng.uniform(0.85, 1.0)
        belko_case(belko, work, "belko-%d" % k, "Oil Co %d" % k, "Lease %d" % k, months)
    if failures:
        print("%d failures" % len(failures), file=sys.stderr)
        return 1
    print("every reading marked in both renderings")
    return 0


if __name__ == "__main__":
    sys.exit(main())
