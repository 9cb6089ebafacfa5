#!/usr/bin/python3
"""Writes the .xlsx test workbooks into OUT_DIR.

OUT_DIR/good/ holds well-formed workbooks (also the fuzzer's seeds);
OUT_DIR/hostile/ holds damaged and malicious ones. The workbooks come from
openpyxl, or are zipped by hand here where openpyxl cannot write what the
test needs (cached formula results, inline strings, phonetic runs, strict
OOXML, odd part names).
"""
import datetime
import os
import random
import struct
import sys
import zipfile

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

LONG_TEXT = "长" * 3000 + "end"  # 9,003 bytes of UTF-8, beyond one BIFF record too


def openpyxl_values(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "客户"
    ws.append(["名称", "联系方式", "跟进记录", "状态"])
    ws.append(["张三", 13800138000, "0013800138000", ">>>"])
    ws.append([1.5, 0.1 + 0.2, 1e20, 1.5e-7])
    ws.append([True, False, "#DIV/0!", "  李四  "])
    ws.append([datetime.date(2024, 1, 5), datetime.datetime(2024, 1, 5, 8, 30, 15),
               datetime.date(2023, 12, 31), datetime.time(12, 0)])
    ws["C5"].number_format = 'yyyy"年"m"月"d"日"'
    ws.append([None, 13912345678, -42, None])
    ws.append(["\t", None, None, None])
    ws.append(["   ", "\u3000", None, None])
    ws.append([LONG_TEXT, "x", None, "y"])
    ws.append([])
    ws.append(["after the blank row"])
    other = wb.create_sheet("Other")
    other["A1"] = "WRONG SHEET"
    wb.save(path)


def openpyxl_empty(path):
    openpyxl.Workbook().save(path)


def openpyxl_1904(path):
    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    wb.active.append([datetime.date(2024, 1, 5), 7])
    wb.save(path)


CT = ('<?xml version="1.0" encoding="UTF-8"?>'
      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/></Types>')
TR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
SR = "http://purl.oclc.org/ooxml/officeDocument/relationships/"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"


def rels(*entries):
    body = "".join('<Relationship Id="%s" Type="%s" Target="%s"/>' % e for e in entries)
    return ('<?xml version="1.0" encoding="UTF-8"?><Relationships '
            'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % body)


def write_zip(path, parts, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w", method) as z:
        for name, text in parts:
            z.writestr(name, text.encode("utf-8") if isinstance(text, str) else text)


def sheet_xml(rows_xml, prefix="x"):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<{p}:worksheet xmlns:{p}="{m}"><{p}:sheetData>{rows}</{p}:sheetData></{p}:worksheet>'
            .format(p=prefix, m=MAIN, rows=rows_xml.replace("<", "<%s:" % prefix).replace("<%s:/" % prefix, "</%s:" % prefix)))


def simple_package(path, sheet_body, sst=None, method=zipfile.ZIP_DEFLATED):
    wb = ('<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets>'
          '</workbook>' % (MAIN, TR[:-1]))
    wb_rels = [("rId1", TR + "worksheet", "worksheets/sheet1.xml")]
    parts = [("[Content_Types].xml", CT), ("_rels/.rels", rels(("rId1", TR + "officeDocument", "xl/workbook.xml"))),
             ("xl/workbook.xml", wb), ("xl/worksheets/sheet1.xml", sheet_body)]
    if sst is not None:
        wb_rels.append(("rId2", TR + "sharedStrings", "sharedStrings.xml"))
        parts.append(("xl/sharedStrings.xml", sst))
    parts.append(("xl/_rels/workbook.xml.rels", rels(*wb_rels)))
    write_zip(path, parts, method)


def crafted(path, method=zipfile.ZIP_DEFLATED):
    """Prefixed names, the first tab with sheetId 3 behind a rooted target,
    cached formula results, inline and rich shared strings, r-less cells and rows."""
    wb = ('<x:workbook xmlns:x="%s" xmlns:rel="%s"><x:workbookPr/><x:sheets>'
          '<x:sheet name="First" sheetId="3" rel:id="rId7"/><x:sheet name="Ignored" sheetId="1" rel:id="rId1"/>'
          '</x:sheets></x:workbook>' % (MAIN, TR[:-1]))
    sst = ('<sst xmlns="%s" count="4" uniqueCount="4">'
           '<si><t>plain</t></si>'
           '<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space="preserve">text </t></r><r><t>joined</t></r>'
           '<rPh sb="0" eb="1"><t>PHONETIC</t></rPh><phoneticPr fontId="1"/></si>'
           '<si><t>line_x000D_break_x005F_x0041_</t></si>'
           '<si><t>汉字</t><rPh sb="0" eb="2"><t>かんじ</t></rPh></si></sst>' % MAIN)
    styles = ('<styleSheet xmlns="%s"><numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy/m/d;@"/>'
              '</numFmts><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/>'
              '<xf numFmtId="2"/></cellXfs></styleSheet>' % MAIN)
    rows = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c>'
            '<c r="D1" t="s"><v>3</v></c></row>'
            '<row r="2"><c r="A2" t="str"><f>A1&amp;"!"</f><v>plain!</v></c><c r="B2" t="b"><f>1=1</f><v>1</v></c>'
            '<c r="C2" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="D2"><f>B3*2</f><v>27600276000</v></c></row>'
            '<row r="3"><c t="inlineStr"><is><t>inline</t></is></c><c><v>13800138000</v></c>'
            '<c t="inlineStr"><is><r><t>in</t></r><r><t>line rich</t></r><rPh><t>NO</t></rPh></is></c>'
            '<c t="n"><v>0.30000000000000004</v></c></row>'
            '<row><c r="A4" s="1"><v>45296</v></c><c s="2"><v>45296.5</v></c><c s="3"><v>45296</v></c>'
            '<c t="d"><v>2024-01-05T08:30:00Z</v></c></row>'
            '<row r="5"><c r="B5" t="b"><v>0</v></c><c r="E5"><v>9</v></c><c r="D5" t="inlineStr"><is><t>d5</t></is></c></row>')
    parts = [("[Content_Types].xml", CT),
             ("_rels/.rels", rels(("rId1", TR + "officeDocument", "xl/workbook.xml"))),
             ("xl/workbook.xml", wb),
             ("xl/_rels/workbook.xml.rels", rels(("rId1", TR + "worksheet", "worksheets/sheet1.xml"),
                                                 ("rId7", TR + "worksheet", "/xl/worksheets/data%20one.xml"),
                                                 ("rId8", TR + "sharedStrings", "strings/../sharedStrings.xml"),
                                                 ("rId9", TR + "styles", "styles.xml"))),
             ("xl/worksheets/sheet1.xml", sheet_xml('<row r="1"><c r="A1" t="inlineStr"><is><t>WRONG</t></is></c></row>')),
             ("xl/worksheets/data one.xml", sheet_xml(rows)),
             ("xl/sharedStrings.xml", sst), ("xl/styles.xml", styles)]
    write_zip(path, parts, method)


def strict(path):
    """Strict OOXML relationship types, a chart sheet first in tab order, 1904 dates."""
    sm = "http://purl.oclc.org/ooxml/spreadsheetml/main"
    wb = ('<workbook xmlns="%s" xmlns:r="%s"><workbookPr date1904="true"/><sheets>'
          '<sheet name="Chart" sheetId="1" r:id="rId2"/><sheet name="Data" sheetId="2" r:id="rId1"/>'
          '</sheets></workbook>' % (sm, SR[:-1]))
    styles = ('<styleSheet xmlns="%s"><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>' % sm)
    sheet = ('<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" s="1"><v>0</v></c>'
             '<c r="B1" t="inlineStr"><is><t>strict</t></is></c></row></sheetData></worksheet>' % sm)
    parts = [("[Content_Types].xml", CT),
             ("_rels/.rels", rels(("rId1", SR + "officeDocument", "/xl/workbook.xml"))),
             ("xl/workbook.xml", wb),
             ("xl/_rels/workbook.xml.rels", rels(("rId1", SR + "worksheet", "worksheets/sheet1.xml"),
                                                 ("rId2", SR + "chartsheet", "chartsheets/sheet1.xml"),
                                                 ("rId3", SR + "styles", "styles.xml"))),
             ("xl/worksheets/sheet1.xml", sheet), ("xl/styles.xml", styles),
             ("xl/chartsheets/sheet1.xml", '<chartsheet xmlns="%s"/>' % sm)]
    write_zip(path, parts)


def stops_at_blank_row(path):
    """Rows 1 and 2, row 3 absent, then rows that end in broken XML: a reader
    that stops at the blank row never sees the damage."""
    rows = "".join('<row r="%d"><c r="A%d" t="inlineStr"><is><t>r%d</t></is></c></row>' % (n, n, n)
                   for n in (1, 2, 4, 5))
    body = sheet_xml(rows, "s").replace("</s:sheetData></s:worksheet>", "<s:row r=\"6\"><s:c r=\"A6\"><s:v>1<")
    simple_package(path, body)


def bad_cells(directory):
    for name, rows in (("row_beyond_limit", '<row r="1048577"><c><v>1</v></c></row>'),
                       ("column_beyond_limit", '<row r="1"><c r="XFE1"><v>1</v></c></row>'),
                       ("rows_out_of_order", '<row r="2"><c><v>1</v></c></row><row r="1"><c><v>1</v></c></row>'),
                       ("bad_string_index", '<row r="1"><c t="s"><v>5</v></c></row>')):
        simple_package(os.path.join(directory, name + ".xlsx"), sheet_xml(rows),
                       sst='<sst xmlns="%s"><si><t>only</t></si></sst>' % MAIN)


def billion_laughs(path):
    entities = '<!ENTITY lol "lol">' + "".join(
        '<!ENTITY lol%d "%s">' % (i, ("&lol%s;" % ("" if i == 1 else i - 1)) * 10) for i in range(1, 10))
    body = ('<?xml version="1.0"?><!DOCTYPE worksheet [%s]><worksheet xmlns="%s"><sheetData>'
            '<row r="1"><c t="inlineStr"><is><t>&lol9;</t></is></c></row></sheetData></worksheet>' % (entities, MAIN))
    simple_package(path, body)


def patch_entry(path, entry, patch):
    """Rewrites an entry's local and central headers in place: patch(bytes, kind) -> bytes."""
    data = bytearray(open(path, "rb").read())
    with zipfile.ZipFile(path) as z:
        info = z.getinfo(entry)
    local = info.header_offset
    data[local:local + 30] = patch(bytes(data[local:local + 30]), "local")
    pos = data.find(b"PK\x01\x02")
    while pos >= 0:
        name_len = struct.unpack_from("<H", data, pos + 28)[0]
        if data[pos + 46:pos + 46 + name_len] == entry.encode():
            data[pos:pos + 46] = patch(bytes(data[pos:pos + 46]), "central")
        pos = data.find(b"PK\x01\x02", pos + 4)
    open(path, "wb").write(bytes(data))


def zip_bombs(directory):
    huge = sheet_xml('<row r="1"><c t="inlineStr"><is><t>%s</t></is></c></row>' % ("A" * (48 * 1024 * 1024)))
    simple_package(os.path.join(directory, "bomb.xlsx"), huge)
    lying = os.path.join(directory, "bomb_lying.xlsx")
    rows = "".join('<row r="%d"><c t="inlineStr"><is><t>row</t></is></c></row>' % n for n in range(1, 50001))
    simple_package(lying, sheet_xml(rows))

    def claim_small(header, kind):
        at = 22 if kind == "local" else 24
        return header[:at] + struct.pack("<I", 4000) + header[at + 4:]
    patch_entry(lying, "xl/worksheets/sheet1.xml", claim_small)


def long_tokens(good, hostile):
    # One token (here a start tag) past the 8 MB bound is refused...
    attribute = '<row r="1"><c r="A1" t="inlineStr" x="%s"><is><t>x</t></is></c></row>' % ("x" * (16 * 1024 * 1024))
    simple_package(os.path.join(hostile, "long_attribute.xlsx"), sheet_xml(attribute))
    # ...while long runs of text and of blanks between rows are not tokens.
    runs = ('<row r="1"><c r="A1" t="inlineStr"><is><t>%s</t></is></c></row>%s'
            '<row r="2"><c r="B2" t="inlineStr"><is><t>after</t></is></c></row>'
            % ("t" * (9 * 1024 * 1024), " " * (20 * 1024 * 1024)))
    simple_package(os.path.join(good, "long_runs.xlsx"), sheet_xml(runs))


def encrypted_entry(path):
    simple_package(path, sheet_xml('<row r="1"><c><v>1</v></c></row>'), method=zipfile.ZIP_STORED)

    def set_encrypted(header, kind):
        at = 6 if kind == "local" else 8
        flags = struct.unpack_from("<H", header, at)[0] | 1
        return header[:at] + struct.pack("<H", flags) + header[at + 2:]
    patch_entry(path, "xl/worksheets/sheet1.xml", set_encrypted)


def hostile(directory, good_file):
    data = open(good_file, "rb").read()
    open(os.path.join(directory, "truncated.xlsx"), "wb").write(data[:len(data) // 2])
    rng = random.Random(19730)
    noise = bytes(rng.getrandbits(8) for _ in range(4096))
    open(os.path.join(directory, "random.xlsx"), "wb").write(noise)
    open(os.path.join(directory, "random_pk.xlsx"), "wb").write(b"PK\x03\x04" + noise)
    write_zip(os.path.join(directory, "not_a_workbook.xlsx"),
              [("[Content_Types].xml", CT), ("_rels/.rels", rels(("rId1", TR + "officeDocument", "word/document.xml"))),
               ("word/document.xml", "<document/>")])
    billion_laughs(os.path.join(directory, "doctype.xlsx"))
    encrypted_entry(os.path.join(directory, "encrypted_entry.xlsx"))
    bad_cells(directory)
    zip_bombs(directory)


def main():
    out = sys.argv[1]
    good = os.path.join(out, "good")
    bad = os.path.join(out, "hostile")
    os.makedirs(good, exist_ok=True)
    os.makedirs(bad, exist_ok=True)
    openpyxl_values(os.path.join(good, "values.xlsx"))
    openpyxl_empty(os.path.join(good, "empty.xlsx"))
    openpyxl_1904(os.path.join(good, "date1904.xlsx"))
    crafted(os.path.join(good, "crafted.xlsx"))
    long_tokens(good, bad)
    crafted(os.path.join(good, "crafted_stored.xlsx"), zipfile.ZIP_STORED)  # easy for a fuzzer to mutate
    strict(os.path.join(good, "strict.xlsx"))
    stops_at_blank_row(os.path.join(good, "stops_at_blank_row.xlsx"))
    hostile(bad, os.path.join(good, "values.xlsx"))


if __name__ == "__main__":
    main()
