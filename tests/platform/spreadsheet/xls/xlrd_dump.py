#!/usr/bin/python3
"""Prints the first sheet of an .xls as xlrd (an independent reader) sees it:
JSON with, for every cell, its xlrd type name, its value and its number
format string."""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
names = {xlrd.XL_CELL_EMPTY: 'empty', xlrd.XL_CELL_TEXT: 'text', xlrd.XL_CELL_NUMBER: 'number',
         xlrd.XL_CELL_DATE: 'date', xlrd.XL_CELL_BOOLEAN: 'boolean', xlrd.XL_CELL_ERROR: 'error',
         xlrd.XL_CELL_BLANK: 'blank'}
rows = []
for r in range(sheet.nrows):
    row = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        row.append([names[cell.ctype], cell.value if isinstance(cell.value, str) else str(cell.value), fmt])
    rows.append(row)
json.dump({'sheets': book.nsheets, 'name': sheet.name, 'rows': rows}, sys.stdout, ensure_ascii=True)
