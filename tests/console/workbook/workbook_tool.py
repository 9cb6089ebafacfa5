#!/usr/bin/python3
"""Independent workbook writer and reader for the workbook tests.

write PATH   reads {"sheets": [[row, ...], ...]} on stdin; a row is a list of
             cells: a string is a text cell, a number a numeric cell, null no
             cell at all. .xlsx is written by openpyxl, anything else by xlwt.
read PATH    prints {"rows": [[{"v": value, "t": kind, "f": format}, ...]]}
             for the first sheet; kind is "text", "number" or "empty".
"""
import json
import sys


def write_xlsx(path, sheets):
    import openpyxl
    book = openpyxl.Workbook()
    for index, rows in enumerate(sheets):
        sheet = book.active if index == 0 else book.create_sheet()
        sheet.title = "Sheet%d" % (index + 1)
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is not None:
                    sheet.cell(row=r + 1, column=c + 1, value=value)
    book.save(path)


def write_xls(path, sheets):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    for index, rows in enumerate(sheets):
        sheet = book.add_sheet("Sheet%d" % (index + 1))
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is not None:
                    sheet.write(r, c, value)
    book.save(path)


def read_xlsx(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    rows = []
    for r in range(1, sheet.max_row + 1):
        row = []
        for c in range(1, sheet.max_column + 1):
            cell = sheet.cell(row=r, column=c)
            if cell.value is None:
                kind = "empty"
            elif isinstance(cell.value, str):
                kind = "text"
            else:
                kind = "number"
            row.append({"v": cell.value if kind != "number" else str(cell.value),
                        "t": kind, "f": cell.number_format})
        rows.append(row)
    return rows


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    kinds = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number"}
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            kind = kinds.get(cell.ctype, "empty")
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            value = cell.value if kind == "text" else (str(cell.value) if kind == "number" else None)
            row.append({"v": value, "t": kind, "f": fmt})
        rows.append(row)
    return rows


def main():
    command, path = sys.argv[1], sys.argv[2]
    xlsx = path.lower().endswith(".xlsx")
    if command == "write":
        sheets = json.load(sys.stdin)["sheets"]
        (write_xlsx if xlsx else write_xls)(path, sheets)
    elif command == "read":
        rows = (read_xlsx if xlsx else read_xls)(path)
        json.dump({"rows": rows}, sys.stdout, ensure_ascii=False)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
