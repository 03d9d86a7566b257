#!/usr/bin/env python3
"""Reads an .xlsx workbook with openpyxl and prints what the tests check, as
JSON: for each sheet in order, its name, the frozen cell, the filter's range,
the column widths and every row as cells of a type and a value."""
import json
import sys

import openpyxl


def cell(value):
    if value is None:
        return {"type": "empty", "value": ""}
    if isinstance(value, bool):
        return {"type": "bool", "value": str(value)}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": repr(value)}
    if hasattr(value, "strftime"):
        return {"type": "date", "value": value.strftime("%Y/%m/%d")}
    return {"type": "text", "value": value}


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        widths = {}
        for letter, dimension in sheet.column_dimensions.items():
            if dimension.width:
                widths[letter] = dimension.width
        sheets.append({
            "name": sheet.title,
            "freeze": sheet.freeze_panes or "",
            "filter": sheet.auto_filter.ref or "",
            "widths": widths,
            "rows": [[cell(c.value) for c in row] for row in sheet.iter_rows()],
        })
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
