#!/usr/bin/python3
"""Writes the .xls test files into the folder given (default: fixtures/).

Run under /usr/bin/python3, where python3-xlwt is installed. Most files come
from xlwt, an independent BIFF8 writer; what xlwt cannot write (cached
formula results, BIFF5 with a code page, the 1904 date system, hostile
files) is put together here record by record, in a container written either
by xlwt's own Compound File code or by the small one below.
"""
import datetime
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

import xlwt
from xlwt.CompoundDoc import XlsDoc


_rng = random.Random(19730)


def noise(size):
    """Stands for encrypted bytes; seeded so the fixtures come out the same."""
    return bytes(_rng.randrange(256) for _ in range(size))


def rec(rid, body=b''):
    return struct.pack('<HH', rid, len(body)) + body


def u16(v):
    return struct.pack('<H', v)


def u32(v):
    return struct.pack('<I', v)


def ustr(text, length_bytes=2):
    """A BIFF8 unicode string: compressed when every character allows it."""
    try:
        data, flag = text.encode('latin-1'), 0
    except UnicodeEncodeError:
        data, flag = text.encode('utf-16-le'), 1
    count = struct.pack('<H' if length_bytes == 2 else '<B', len(text))
    return count + bytes([flag]) + data


def cell(row, col, xf=15):
    return struct.pack('<HHH', row, col, xf)


# --- BIFF8 built by hand -------------------------------------------------

def xf8(fmt, style=False):
    return rec(0x00E0, struct.pack('<HHH', 0, fmt, 0xFFF5 if style else 0x0001) + b'\x20\x00\x00\x00' + b'\x00' * 10)


def globals8(sheets, formats=(), extra_xfs=(), sst=(), date1904=False, filepass=False):
    """sheets: list of (name, type); returns (bytes, list of offsets to patch)."""
    out = rec(0x0809, struct.pack('<HHHHII', 0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 6))
    if filepass:
        out += rec(0x002F, u16(1) + b'\x01\x00\x01\x00' + noise(48))
    out += rec(0x0042, u16(1200)) + rec(0x0022, u16(1 if date1904 else 0))
    for fid, code in formats:
        out += rec(0x041E, u16(fid) + ustr(code))
    for i in range(15):
        out += xf8(0, style=True)
    out += xf8(0)
    for fmt in extra_xfs:
        out += xf8(fmt)
    patches = []
    for name, kind in sheets:
        patches.append(len(out) + 4)
        out += rec(0x0085, u32(0) + bytes([0, kind]) + ustr(name, 1))
    if sst:
        body = u32(len(sst)) + u32(len(sst)) + b''.join(ustr(s) for s in sst)
        out += rec(0x00FC, body)
    return out + rec(0x000A), patches


def substream(kind, records):
    bof = rec(0x0809, struct.pack('<HHHHII', 0x0600, kind, 0x0DBB, 0x07CC, 0, 6))
    return bof + b''.join(records) + rec(0x000A)


def workbook8(sheets, bodies, order=None, **kw):
    """bodies[i] is the substream of sheets[i]; `order` says in which order
    the substreams follow the globals (tab order stays that of `sheets`)."""
    glob, patches = globals8(sheets, **kw)
    stream = bytearray(glob)
    offsets = {}
    for i in (order or range(len(bodies))):
        offsets[i] = len(stream)
        stream += bodies[i]
    for i, at in enumerate(patches):
        stream[at:at + 4] = u32(offsets[i])
    return bytes(stream)


def xlwt_container(path, stream):
    XlsDoc().save(path, stream)


# --- a small Compound File writer, for several streams and the mini stream

def compound_file(streams):
    """streams: list of (name, bytes). Streams under 4096 bytes go into the
    mini stream, as the format requires."""
    sec = 512
    sectors = []          # each 512 bytes
    fat = []

    def put_chain(data):
        if not data:
            return 0xFFFFFFFE
        first = len(sectors)
        count = (len(data) + sec - 1) // sec
        for i in range(count):
            sectors.append(data[i * sec:(i + 1) * sec].ljust(sec, b'\0'))
            fat.append(first + i + 1 if i + 1 < count else 0xFFFFFFFE)
        return first

    mini = bytearray()
    minifat = []
    entries = []
    for name, data in streams:
        if len(data) < 4096:
            start = len(mini) // 64 if data else 0xFFFFFFFE
            count = (len(data) + 63) // 64
            for i in range(count):
                minifat.append(start + i + 1 if i + 1 < count else 0xFFFFFFFE)
            mini += data.ljust(count * 64, b'\0')
            entries.append((name, 2, start, len(data)))
        else:
            entries.append((name, 2, put_chain(data), len(data)))
    mini_start = put_chain(bytes(mini))
    minifat_bytes = b''.join(u32(v) for v in minifat)
    minifat_start = put_chain(minifat_bytes) if minifat else 0xFFFFFFFE

    def dir_entry(name, kind, start, size, child=0xFFFFFFFF, right=0xFFFFFFFF):
        raw = (name + '\0').encode('utf-16-le') if name else b''
        return (raw.ljust(64, b'\0') + u16(len(raw)) + bytes([kind, 1]) + u32(0xFFFFFFFF) + u32(right)
                + u32(child) + b'\0' * 36 + u32(start) + u32(size) + u32(0))

    dirs = dir_entry('Root Entry', 5, mini_start if mini else 0xFFFFFFFE, len(mini), child=1)
    for i, (name, kind, start, size) in enumerate(entries):
        right = i + 2 if i + 1 < len(entries) else 0xFFFFFFFF
        dirs += dir_entry(name, kind, start, size, right=right)
    while len(dirs) % sec:
        dirs += dir_entry('', 0, 0, 0)
    dir_start = put_chain(dirs)

    nfat = 1
    while (len(sectors) + nfat) > nfat * 128:
        nfat += 1
    fat_first = len(sectors)
    fat += [0xFFFFFFFD] * nfat
    fat += [0xFFFFFFFF] * (nfat * 128 - len(fat))
    fat_bytes = b''.join(u32(v) for v in fat)
    for i in range(nfat):
        sectors.append(fat_bytes[i * sec:(i + 1) * sec])
    difat = [fat_first + i for i in range(nfat)] + [0xFFFFFFFF] * (109 - nfat)
    header = (b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\0' * 16 + u16(0x3E) + u16(3) + u16(0xFFFE) + u16(9)
              + u16(6) + b'\0' * 6 + u32(0) + u32(nfat) + u32(dir_start) + u32(0) + u32(4096)
              + u32(minifat_start) + u32((len(minifat_bytes) + sec - 1) // sec) + u32(0xFFFFFFFE) + u32(0)
              + b''.join(u32(v) for v in difat))
    return header + b''.join(sectors)


# --- the fixtures ---------------------------------------------------------

def values(path):
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('客户')
    date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
    stamp = xlwt.easyxf(num_format_str='YYYY-MM-DD HH:MM:SS')
    text = xlwt.easyxf(num_format_str='@')
    for c, t in enumerate(['名称', '联系方式', '跟进记录', '状态']):
        ws.write(0, c, t)
    ws.write(1, 0, '张三')
    ws.write(1, 1, 13800138000)
    ws.write(1, 2, '0138001', text)
    ws.write(1, 3, '>>>')
    ws.write(2, 0, True)
    ws.write(2, 1, False)
    ws.row(2).set_cell_error(2, 0x07)
    ws.row(2).set_cell_error(3, 0x2A)
    ws.write(3, 0, datetime.date(2024, 1, 15), date)
    ws.write(3, 1, datetime.datetime(2024, 1, 15, 13, 45, 30), stamp)
    ws.write(3, 2, 3.5)
    ws.write(3, 3, -0.25)
    # row 5 stays empty
    ws.write(5, 1, 12345)
    ws.write(5, 2, xlwt.Formula('1+2'))
    ws.write(6, 0, '   ')
    ws.write(6, 1, '\u3000')
    ws.write(7, 0, '\t')
    ws.write(7, 4, 'column e')
    wb.save(path)


def long_strings(path):
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Sheet1')
    ws.write(0, 0, 'a' * 9000)
    ws.write(0, 1, '长' * 9000)
    ws.write(1, 0, 'x' * 4000 + '中' + 'y' * 4000)
    for r in range(2, 400):
        ws.write(r, 0, 'row %d %s' % (r, '字' * (r % 50)))
    wb.save(path)


def rich_text(path):
    """xlwt's rich text: SST strings carrying formatting runs."""
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Sheet1')
    bold = xlwt.easyfont('bold true')
    red = xlwt.easyfont('color_index red')
    ws.write_rich_text(0, 0, [('粗体', bold), ' plain ', ('red', red)])
    ws.write_rich_text(0, 1, ['no runs'])
    ws.write(0, 2, 'after')
    wb.save(path)


def sst_continue(path):
    """A shared string table split over CONTINUE records by hand: a string
    whose characters change from one byte to two at the boundary, formatting
    runs and phonetic data that straddle a boundary, and a string that starts
    a CONTINUE record (no flag byte there)."""
    def header(count, flags, runs=0, ext=0):
        out = u16(count) + bytes([flags])
        if flags & 0x08:
            out += u16(runs)
        if flags & 0x04:
            out += u32(ext)
        return out

    sst = u32(5) + u32(5)
    sst += header(5, 0x09, runs=2) + 'rich富'.encode('utf-16-le') + b'\x00\x00\x01\x00\x03\x00\x02\x00'
    sst += header(8, 0x04, ext=10) + b'phonetic' + b'P' * 10
    sst += header(6, 0x00) + b'abc'                      # three of six characters here
    cont1 = b'\x01' + '中文字'.encode('utf-16-le')     # flag byte again: now two-byte characters
    cont1 += header(4, 0x0C, runs=1, ext=6) + b'runs' + b'\x00\x00'   # half of the run here
    cont2 = b'\x01\x00' + b'E' * 6                          # the rest of it, and the phonetic data
    cont3 = header(5, 0x00) + b'start'
    stream_records = [rec(0x00FC, sst), rec(0x003C, cont1), rec(0x003C, cont2), rec(0x003C, cont3)]
    sheet = substream(0x0010, [rec(0x00FD, cell(0, c) + u32(c)) for c in range(4)]
                      + [rec(0x00FD, cell(1, 0) + u32(4))])
    glob, patches = globals8([('Sheet1', 0)])
    glob = glob[:-4] + b''.join(stream_records) + rec(0x000A)
    stream = bytearray(glob + sheet)
    stream[patches[0]:patches[0] + 4] = u32(len(glob))
    xlwt_container(path, bytes(stream))


def two_sheets(path):
    wb = xlwt.Workbook(encoding='utf-8')
    wb.add_sheet('First').write(0, 0, 'first sheet')
    wb.add_sheet('Second').write(0, 0, 'second sheet')
    wb.save(path)


def empty_sheet(path):
    wb = xlwt.Workbook(encoding='utf-8')
    wb.add_sheet('Sheet1')
    wb.save(path)


def formulas(path):
    def formula(row, col, result, xf=15):
        return rec(0x0006, cell(row, col, xf) + result + u16(0) + u32(0) + u16(3) + b'\x1E\x01\x00')

    special = lambda kind, value=0: bytes([kind, 0, value, 0, 0, 0, 0xFF, 0xFF])
    sheet = substream(0x0010, [
        rec(0x0200, u32(0) + u32(8) + u16(0) + u16(4) + u16(0)),
        formula(0, 0, struct.pack('<d', 3.0)),
        formula(0, 1, special(0)),
        rec(0x04BC, b'\0' * 8),                       # SHRFMLA between FORMULA and STRING
        rec(0x0207, ustr('公式文本')),
        formula(0, 2, special(1, 1)),
        formula(0, 3, special(2, 0x17)),
        formula(1, 0, special(3)),
        formula(1, 1, special(1, 0)),
        formula(1, 2, special(2, 0x1D)),
        formula(1, 3, struct.pack('<d', 45306.0), xf=16),   # a date result
        rec(0x027E, cell(2, 0) + u32((1234 << 2) | 2)),     # RK integer
        rec(0x027E, cell(2, 1) + u32((12345 << 2) | 3)),    # RK integer / 100
        rec(0x027E, cell(2, 2) + u32(struct.unpack('<Q', struct.pack('<d', 2.5))[0] >> 32)),
        rec(0x027E, cell(2, 3) + u32(((-7) << 2 & 0xFFFFFFFF) | 2)),
        rec(0x00BD, u16(3) + u16(1) + u16(15) + u32((1 << 2) | 2) + u16(15) + u32((2 << 2) | 2)
            + u16(15) + u32((3 << 2) | 2) + u16(3)),
        rec(0x0204, cell(4, 0) + ustr('label 标签')),
        rec(0x00D6, cell(4, 1) + ustr('rich') + u16(1) + u16(0) + u16(0)),
        rec(0x0201, cell(4, 2)),
        rec(0x00BE, u16(4) + u16(3) + u16(15) + u16(15) + u16(4)),
        rec(0x00FD, cell(5, 0) + u32(0)),
        rec(0x00FD, cell(5, 1) + u32(99)),                  # index past the table
        rec(0x0203, cell(5, 2, 17) + struct.pack('<d', 1.5)),  # custom non-date format
        rec(0x0203, cell(5, 3, 18) + struct.pack('<d', 45306.5)),  # custom date format
        rec(0x0203, cell(6, 0) + struct.pack('<d', 1e20)),
        rec(0x0203, cell(6, 1) + struct.pack('<d', 0.1 + 0.2)),
        rec(0x0205, cell(6, 2) + b'\x00\x01'),              # #NULL!
        rec(0x0205, cell(6, 3) + b'\x24\x01'),              # #NUM!
        rec(0x0205, cell(7, 0) + b'\x0F\x01'),              # #VALUE!
    ])
    stream = workbook8([('Sheet1', 0)], [sheet], formats=[(164, '0.00"kg"'), (165, 'yyyy\\-mm\\-dd hh:mm')],
                       extra_xfs=[14, 164, 165], sst=['共享'])
    xlwt_container(path, stream)


def date1904(path):
    sheet = substream(0x0010, [
        rec(0x0203, cell(0, 0, 16) + struct.pack('<d', 0.0)),
        rec(0x0203, cell(0, 1, 16) + struct.pack('<d', 7305.0)),
        rec(0x0203, cell(0, 2) + struct.pack('<d', 7305.0)),
    ])
    xlwt_container(path, workbook8([('Sheet1', 0)], [sheet], extra_xfs=[14], date1904=True))


def tab_order(path):
    """The first sheet in tab order is the last substream in the file, and a
    chart sheet before it is passed over."""
    chart = substream(0x0020, [])
    first = substream(0x0010, [rec(0x0204, cell(0, 0) + ustr('tab 1'))])
    second = substream(0x0010, [rec(0x0204, cell(0, 0) + ustr('tab 2'))])
    xlwt_container(path, workbook8([('Chart1', 2), ('Data', 0), ('Other', 0)], [chart, first, second],
                                   order=[2, 0, 1]))


def embedded_chart(path):
    """A worksheet with a chart substream nested inside it."""
    sheet = substream(0x0010, [
        rec(0x0204, cell(0, 0) + ustr('before')),
        substream(0x0020, [rec(0x0204, cell(0, 1) + ustr('inside chart'))]),
        rec(0x0204, cell(1, 0) + ustr('after')),
    ])
    xlwt_container(path, workbook8([('Sheet1', 0)], [sheet]))


def filepass(path):
    sheet = substream(0x0010, [rec(0x0204, cell(0, 0) + ustr('secret'))])
    xlwt_container(path, workbook8([('Sheet1', 0)], [sheet], filepass=True))


def biff5_cp936(path):
    """A BIFF5 workbook ("Book" stream) from a Chinese Excel 95, whose strings
    are GBK bytes; small enough to live in the mini stream."""
    def label(row, col, text):
        data = text.encode('gbk')
        return rec(0x0204, cell(row, col) + u16(len(data)) + data)

    bof = lambda kind: rec(0x0809, struct.pack('<HHHH', 0x0500, kind, 0x0DBB, 0x07CC))
    xf5 = lambda fmt: rec(0x00E0, struct.pack('<HHH', 0, fmt, 0x0001) + b'\0' * 10)
    glob = bof(0x0005) + rec(0x0042, u16(936))
    glob += rec(0x041E, u16(164) + bytes([10]) + b'yyyy-mm-dd')
    glob += b''.join(xf5(0) for _ in range(16)) + xf5(164)
    name = '客户'.encode('gbk')
    at = len(glob) + 4
    glob += rec(0x0085, u32(0) + b'\x00\x00' + bytes([len(name)]) + name) + rec(0x000A)
    sheet = bof(0x0010) + label(0, 0, '名称') + label(0, 1, '张三丰') \
        + rec(0x0203, cell(1, 0) + struct.pack('<d', 13800138000.0)) \
        + rec(0x0203, cell(1, 1, 16) + struct.pack('<d', 45306.0)) + label(1, 2, 'plain') + rec(0x000A)
    stream = bytearray(glob + sheet)
    stream[at:at + 4] = u32(len(glob))
    with open(path, 'wb') as f:
        f.write(compound_file([('Book', bytes(stream))]))


def encrypted_package(path):
    info = u16(4) + u16(4) + u32(0x40) + b'<encryption/>' + noise(200)
    package = u32(5000) + u32(0) + noise(5000)
    with open(path, 'wb') as f:
        f.write(compound_file([('EncryptionInfo', info), ('EncryptedPackage', package)]))


def not_a_workbook(path):
    with open(path, 'wb') as f:
        f.write(compound_file([('WordDocument', noise(6000)), ('\x05SummaryInformation', b'\0' * 200)]))


def fat_loop(source, path):
    """values.xls with the Workbook stream's first sector pointing at itself."""
    data = bytearray(open(source, 'rb').read())
    first_fat = struct.unpack_from('<I', data, 0x4C)[0]
    dir_sector = struct.unpack_from('<I', data, 0x30)[0]
    entry = (dir_sector + 1) * 512 + 128          # the entry after Root Entry
    assert data[entry:entry + 16] == 'Workbook'.encode('utf-16-le')
    start = struct.unpack_from('<I', data, entry + 116)[0]
    assert start < 128
    struct.pack_into('<I', data, (first_fat + 1) * 512 + 4 * start, start)
    open(path, 'wb').write(data)


def truncated(source, path):
    data = open(source, 'rb').read()
    open(path, 'wb').write(data[:len(data) // 2])


def random_bytes(path):
    data = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + noise(6000)
    open(path, 'wb').write(data)


def libreoffice(path):
    """LibreOffice's own BIFF8 writer, with formula results it computed: an
    openpyxl workbook of formulas without results, converted by soffice.
    Skipped (the committed file stays) where LibreOffice is not installed."""
    soffice = shutil.which('soffice')
    if not soffice:
        return
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = '数据'
    ws.append(['名称', 13800138000, '0138001', '=1+2'])
    ws.append(['="ab"&"cd"', '=TRUE()', '=1/0', datetime.date(2024, 1, 15)])
    ws['D2'].number_format = 'yyyy-mm-dd'
    ws.append([None, 0.1, '=A1&"x"', '   '])
    ws.append([])
    ws.append([None, '=LEN(A1)', False, '=NA()'])
    wb.create_sheet('第二').append(['second'])
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, 'libreoffice.xlsx')
        wb.save(source)
        subprocess.run([soffice, '--headless', '--convert-to', 'xls:MS Excel 97', '--outdir', tmp, source],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copy(os.path.join(tmp, 'libreoffice.xls'), path)


# --- Excel 2.x-4.0: bare record streams, no Compound File ---------------

# Each old sheet holds the same cells: texts, a number, an integer, truth
# value and error, formulas with a cached number and a cached text, a date,
# accented code page 1252 letters, and a row of blank cells only.
OLD_FORMATS = ['General', '0', '0.00', 'yyyy-mm-dd']
OLD_DATE = 3


def biff2_sheet():
    def attr(fmt=0):
        return bytes([fmt, fmt, 0])      # XF index and format index alike

    def at(row, col, fmt=0):
        return struct.pack('<HH', row, col) + attr(fmt)

    def label(row, col, text):
        data = text.encode('cp1252')
        return rec(0x0004, at(row, col) + bytes([len(data)]) + data)

    def formula(row, col, result):
        return rec(0x0006, at(row, col) + result + b'\x00' + bytes([3]) + b'\x1E\x07\x00')

    out = rec(0x0009, u16(0x0007) + u16(0x0010)) + rec(0x0042, u16(1252))
    out += b''.join(rec(0x001E, bytes([len(f)]) + f.encode('ascii')) for f in OLD_FORMATS)
    out += b''.join(rec(0x0043, bytes([0, 0, fmt, 0])) for fmt in range(len(OLD_FORMATS)))
    out += rec(0x0000, u16(0) + u16(6) + u16(0) + u16(3))
    out += label(0, 0, 'Name') + label(0, 1, 'Value') + label(0, 2, 'Note')
    out += label(1, 0, 'Café Müller') + rec(0x0003, at(1, 1) + struct.pack('<d', 3.25)) \
        + rec(0x0002, at(1, 2) + u16(42))
    out += rec(0x0005, at(2, 0) + b'\x01\x00') + rec(0x0005, at(2, 1) + b'\x07\x01') \
        + formula(2, 2, struct.pack('<d', 7.5))
    out += formula(3, 0, bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])) + rec(0x0007, bytes([7]) + b'ok text') \
        + rec(0x0003, at(3, 1, OLD_DATE) + struct.pack('<d', 45306.0)) + label(3, 2, 'naïve')
    out += rec(0x0001, at(4, 0)) + rec(0x0001, at(4, 1))
    out += label(5, 0, 'after blank') + rec(0x0002, at(5, 2) + u16(0))
    return out + rec(0x000A)


def biff34_sheet(version):
    """version 3 or 4."""
    bof_id = 0x0209 if version == 3 else 0x0409

    def label(row, col, text, xf=0):
        data = text.encode('cp1252')
        return rec(0x0204, cell(row, col, xf) + u16(len(data)) + data)

    def formula(row, col, result):
        rid = 0x0206 if version == 3 else 0x0406
        return rec(rid, cell(row, col, 0) + result + u16(0) + u16(3) + b'\x1E\x07\x00')

    def fmt(code):
        head = b'' if version == 3 else u16(0)
        return rec(0x001E if version == 3 else 0x041E, head + bytes([len(code)]) + code.encode('ascii'))

    def xf(fmt_index):
        if version == 3:
            return rec(0x0243, bytes([0, fmt_index]) + b'\x00' * 10)
        return rec(0x0443, bytes([0, fmt_index]) + b'\x00' * 14)

    out = rec(bof_id, u16(0) + u16(0x0010) + u16(0)) + rec(0x0042, u16(1252))
    out += b''.join(fmt(f) for f in OLD_FORMATS)
    out += xf(0) + xf(OLD_DATE)
    out += rec(0x0200, u16(0) + u16(6) + u16(0) + u16(3) + u16(0))
    out += label(0, 0, 'Name') + label(0, 1, 'Value') + label(0, 2, 'Note')
    out += label(1, 0, 'Café Müller') + rec(0x0203, cell(1, 1, 0) + struct.pack('<d', 3.25)) \
        + rec(0x027E, cell(1, 2, 0) + u32((42 << 2) | 2))
    out += rec(0x0205, cell(2, 0, 0) + b'\x01\x00') + rec(0x0205, cell(2, 1, 0) + b'\x07\x01') \
        + formula(2, 2, struct.pack('<d', 7.5))
    out += formula(3, 0, bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])) + rec(0x0207, u16(7) + b'ok text') \
        + rec(0x0203, cell(3, 1, 1) + struct.pack('<d', 45306.0)) + label(3, 2, 'naïve')
    out += rec(0x0201, cell(4, 0, 0)) + rec(0x0201, cell(4, 1, 0))
    out += label(5, 0, 'after blank') + rec(0x027E, cell(5, 2, 0) + u32(2))
    return out + rec(0x000A)


def biff3_column_order(path):
    """A BIFF3 sheet whose cells come column by column, as some programs
    write them: the rows must still come out whole."""
    out = rec(0x0209, u16(0) + u16(0x0010) + u16(0)) + rec(0x0243, b'\x00' * 12)
    for col in range(3):
        for row in range(4):
            text = b'r%dc%d' % (row, col)
            out += rec(0x0204, cell(row, col, 0) + u16(len(text)) + text)
    write_bytes(path, out + rec(0x000A))


def cells_out_of_order(path):
    """A BIFF8 sheet whose row blocks come last block first."""
    records = []
    for first in (32, 0):
        for row in range(first, first + 32):
            records.append(rec(0x0203, cell(row, 0) + struct.pack('<d', row + 1)))
    records.append(rec(0x0203, cell(0, 1) + struct.pack('<d', -1)))
    xlwt_container(path, workbook8([('Sheet1', 0)], [substream(0x0010, records)]))


def write_bytes(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def biff4_workbook(path):
    """An Excel 4.0 workbook: a workspace whose sheets follow, each after a
    SHEETHDR naming it and giving its length; the first one is read."""
    second = rec(0x0409, u16(0) + u16(0x0010) + u16(0)) + rec(0x0042, u16(1252)) \
        + rec(0x0204, cell(0, 0, 0) + u16(12) + b'second sheet') + rec(0x000A)
    sheets = [('Sheet1', biff34_sheet(4)), ('Sheet2', second)]
    head = rec(0x0409, u16(0) + u16(0x0100) + u16(0)) + rec(0x0042, u16(1252))
    names = b''.join(rec(0x0085, bytes([len(n)]) + n.encode()) for n, _ in sheets)
    first_header = len(head) + 8 + len(names)
    out = head + rec(0x008E, u32(first_header)) + names
    for name, body in sheets:
        out += rec(0x008F, u32(len(body)) + bytes([len(name)]) + name.encode()) + body
    write_bytes(path, out + rec(0x000A))


def biff5_cp1258(path):
    """A BIFF5 workbook in code page 1258 (Vietnamese), whose texts end in
    letters the converter holds back in case a combining mark follows."""
    def label(row, col, text):
        data = text.encode('cp1258')
        return rec(0x0204, cell(row, col) + u16(len(data)) + data)

    bof = lambda kind: rec(0x0809, struct.pack('<HHHH', 0x0500, kind, 0x0DBB, 0x07CC))
    xf5 = lambda fmt: rec(0x00E0, struct.pack('<HHH', 0, fmt, 0x0001) + b'\0' * 10)
    glob = bof(0x0005) + rec(0x0042, u16(1258))
    glob += b''.join(xf5(0) for _ in range(16))
    at = len(glob) + 4
    glob += rec(0x0085, u32(0) + b'\x00\x00' + bytes([6]) + b'Sheet1') + rec(0x000A)
    sheet = bof(0x0010) + label(0, 0, 'Format') + label(0, 1, 'Value') + label(0, 2, 'm/d/yyyy') \
        + label(1, 0, 'Hà Nam') + label(1, 1, 'Đà Lạt'.replace('ạ', 'a')) + label(1, 2, 'x') + rec(0x000A)
    stream = bytearray(glob + sheet)
    stream[at:at + 4] = u32(len(glob))
    with open(path, 'wb') as f:
        f.write(compound_file([('Book', bytes(stream))]))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fixtures')
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)
    values(p('values.xls'))
    long_strings(p('long_strings.xls'))
    two_sheets(p('two_sheets.xls'))
    rich_text(p('rich_text.xls'))
    sst_continue(p('sst_continue.xls'))
    empty_sheet(p('empty_sheet.xls'))
    formulas(p('formulas.xls'))
    date1904(p('date1904.xls'))
    tab_order(p('tab_order.xls'))
    embedded_chart(p('embedded_chart.xls'))
    filepass(p('filepass.xls'))
    biff5_cp936(p('biff5_cp936.xls'))
    encrypted_package(p('encrypted.xlsx'))
    not_a_workbook(p('not_a_workbook.doc'))
    fat_loop(p('values.xls'), p('fat_loop.xls'))
    truncated(p('long_strings.xls'), p('truncated.xls'))
    random_bytes(p('random.xls'))
    libreoffice(p('libreoffice.xls'))
    write_bytes(p('biff2.xls'), biff2_sheet())
    write_bytes(p('biff3.xls'), biff34_sheet(3))
    write_bytes(p('biff4.xls'), biff34_sheet(4))
    biff4_workbook(p('biff4_workbook.xls'))
    biff5_cp1258(p('biff5_cp1258.xls'))
    biff3_column_order(p('biff3_column_order.xls'))
    # An Excel 4.0 sheet that another program put in a Compound File.
    write_bytes(p('biff4_in_cfb.xls'), compound_file([('Book', biff34_sheet(4))]))
    cells_out_of_order(p('cells_out_of_order.xls'))


if __name__ == '__main__':
    main()
