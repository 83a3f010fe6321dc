"""Reads TARVO's tables as a spreadsheet would, with Python's csv module.

Usage: csv_spreadsheet_check.py FILE. The well's named values come first;
then every table has a name row of one field and a header row, and every
record as many fields as its header row; every figure field must read as a
finite number. Prints each projection row and abandonment point as the screen
rounds them, one per line: "<table>|<P/Z or psia>|<cumulative mcf>".
"""
import csv
import math
import sys

FIGURES = {
    "readings": [0, 1, 2, 3],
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
    table = None
    rows = iter(records)
    for record in rows:
        if len(record) == 1:
            table = record[0]
            header = next(rows)
            continue
        if table is None:
            if len(record) != 2:
                sys.exit("a named value of %d fields: %r" % (len(record), record))
            continue
        if len(record) != len(header):
            sys.exit("a record without its header row: %r" % record)
        kind = table.split(" ")[0]
        for field in FIGURES[kind]:
            if record[field] == "":
                continue
            value = float(record[field])
            if not math.isfinite(value):
                sys.exit("a figure without a value: %r" % record)
        if kind in ("projection", "abandonment") and record[2] != "":
            print("%s|%.0f|%.0f" % (table, float(record[1 if kind == "abandonment" else 2]), float(record[3 if kind == "projection" else 2])))


if __name__ == "__main__":
    main(sys.argv[1])
