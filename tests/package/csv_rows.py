"""Reads a program's CSV tables as a spreadsheet would, with Python's csv module.

Usage: csv_rows.py tarvo|belko FILE. Every record must end with CR LF; the
well's named values come first, then every table has a name row of one
field and a header row, and every record as many fields as its header row;
every figure must be a finite number. Prints each projection row as the screen shows it, its blanks run
together: TARVO "P/Z = <P/Z> Cum. mcf = <cumulative>" (figures rounded),
BELKO "<month> <barrels> <net cash flow> <discounted value>" (whole parts).
"""
import csv
import math
import sys


def main(program, path):
    with open(path, "rb") as stream:
        raw = stream.read()
    if not raw.endswith(b"\r\n") or raw.count(b"\r\n") != raw.count(b"\n"):
        sys.exit("records must end with CR LF")
    with open(path, newline="", encoding="utf-8") as stream:
        records = list(csv.reader(stream, strict=True))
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
        projection = table.startswith("projection") and "economics" not in table
        if program == "tarvo" and projection and record[2] != "":
            pz, cumulative = float(record[2]), float(record[3])
            assert math.isfinite(pz) and math.isfinite(cumulative), record
            print("P/Z = %.0f Cum. mcf = %.0f" % (pz, cumulative))
        if program == "belko" and projection and record[1] != "":
            figures = [float(field) for field in record[4:7]]
            assert all(math.isfinite(f) for f in figures), record
            print(" ".join([record[2]] + ["%d" % int(f) for f in figures]))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
