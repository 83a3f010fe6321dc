"""Checks that a spreadsheet took a CSV file's cells as what they are.

Usage: xlsx_cells.py FILE.csv FILE.xlsx. Every cell of the CSV that is a
number must be a number in the workbook's first sheet, of the same value;
every ISO month (1990-01) a date of the first day of that month; every other
non-empty cell text. Prints each cell that is not, and ends with status 1
when there is one.
"""
import csv
import datetime
import re
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
NUMBER = re.compile(r"^-?(\d+\.?\d*|\.\d+)$")
MONTH = re.compile(r"^(\d{4})-(\d{2})$")


def column_index(reference):
    letters = re.match(r"[A-Z]+", reference).group(0)
    index = 0
    for letter in letters:
        index = index * 26 + ord(letter) - ord("A") + 1
    return index - 1


def sheet_cells(path):
    with zipfile.ZipFile(path) as book:
        strings = []
        if "xl/sharedStrings.xml" in book.namelist():
            for item in ElementTree.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS):
                strings.append("".join(t.text or "" for t in item.iter("{%s}t" % NS["m"])))
        sheet = ElementTree.fromstring(book.read("xl/worksheets/sheet1.xml"))
    cells = {}
    for row in sheet.iter("{%s}row" % NS["m"]):
        for cell in row.findall("m:c", NS):
            reference = cell.get("r")
            row_number = int(re.search(r"\d+", reference).group(0))
            kind = cell.get("t", "n")
            value = cell.find("m:v", NS)
            text = value.text if value is not None else ""
            if kind == "s":
                cells[(row_number, column_index(reference))] = ("text", strings[int(text)])
            elif kind == "inlineStr":
                inline = "".join(t.text or "" for t in cell.iter("{%s}t" % NS["m"]))
                cells[(row_number, column_index(reference))] = ("text", inline)
            elif kind == "str":
                cells[(row_number, column_index(reference))] = ("text", text)
            else:
                cells[(row_number, column_index(reference))] = ("number", float(text))
    return cells


def main(csv_path, xlsx_path):
    cells = sheet_cells(xlsx_path)
    with open(csv_path, newline="", encoding="utf-8-sig") as stream:
        text = stream.read()
    first = text.split("\n", 1)[0]
    separator = ";" if first.count(";") > first.count(",") else ","
    rows = list(csv.reader(text.splitlines(), delimiter=separator))
    faults = 0
    for r, record in enumerate(rows, start=1):
        for c, text in enumerate(record):
            if text == "":
                continue
            kind, value = cells.get((r, c), ("missing", None))
            month = MONTH.match(text)
            if NUMBER.match(text):
                good = kind == "number" and value == float(text)
            elif month:
                first = datetime.date(int(month.group(1)), int(month.group(2)), 1)
                good = kind == "number" and value == (first - datetime.date(1899, 12, 30)).days
            else:
                good = kind == "text" and value == text
            if not good:
                faults += 1
                print("row %d, column %d: %r became %s %r" % (r, c + 1, text, kind, value))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
