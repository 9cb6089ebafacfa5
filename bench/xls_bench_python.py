#!/usr/bin/python3
"""The other side of bench_xls: times xlwt writing, or xlrd reading, the same
65,000 x 4 table, and prints the seconds it took."""
import sys
import time


def table(rows):
    for r in range(rows):
        yield ['客户名称%d' % r, '0%d' % (13800000000 + r), '跟进记录第%d行' % r, '>>>' if r % 3 == 0 else '']


def write(path, rows):
    import xlwt
    start = time.perf_counter()
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Sheet1')
    text = xlwt.easyxf(num_format_str='@')
    for r, cells in enumerate(table(rows)):
        row = ws.row(r)
        for c, value in enumerate(cells):
            row.write(c, value, text)
    wb.save(path)
    return time.perf_counter() - start


def read(path):
    import xlrd
    start = time.perf_counter()
    book = xlrd.open_workbook(path)
    sheet = book.sheet_by_index(0)
    count = 0
    for r in range(sheet.nrows):
        for c in range(min(4, sheet.ncols)):
            count += len(str(sheet.cell_value(r, c)))
    return time.perf_counter() - start


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        print('%.6f' % write(sys.argv[2], int(sys.argv[3])))
    else:
        print('%.6f' % read(sys.argv[2]))
