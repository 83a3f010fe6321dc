"""Reads TARVO's tables as a spreadsheet would, with Python's csv module.

Usage: csv_spreadsheet_check.py FILE. Every record must have as many fields
as the header row above it, and every figure field must read as a finite
number. Prints each projection row and abandonment point as the screen
rounds them, one per line: "<table>|<P/Z or psia>|<cumulative mcf>".
"""
import csv
import math
import sys

FIGURES = {
    "points": [2, 3, 4, 5, 6],
    "line": [1, 2, 3, 4],
    "projection": [2, 3],
    "abandonment": [1, 2],
}


def main(path):
    with open(path, newline="", encoding="utf-8") as stream:
        records = list(csv.reader(stream, strict=True))
    with open(path, "rb") as stream:
        raw = stream.read()
    if raw.count(b"\r\n") != raw.count(b"\n") or not raw.endswith(b"\r\n"):
        sys.exit("records must end with CR LF")
    header = None
    for record in records:
        if record[0] == "table":
            header = record
            continue
        if header is None or len(record) != len(header):
            sys.exit("a record without its header row: %r" % record)
        for field in FIGURES[record[0].split(" ")[0]]:
            if record[field] == "":
                continue
            value = float(record[field])
            if not math.isfinite(value):
                sys.exit("a figure without a value: %r" % record)
        kind = record[0].split(" ")[0]
        if kind in ("projection", "abandonment") and record[2] != "":
            print("%s|%.0f|%.0f" % (record[0], float(record[1 if kind == "abandonment" else 2]), float(record[3 if kind == "projection" else 2])))


if __name__ == "__main__":
    main(sys.argv[1])
