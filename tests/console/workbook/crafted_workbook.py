#!/usr/bin/python3
"""Writes a minimal .xlsx whose first sheet holds ROWS rows of inline texts
(a to d: 客户N, 138..., 跟进N, 状态N), followed by something hostile:

crafted_workbook.py PATH ROWS token MB    a cell whose attribute is MB MiB long
crafted_workbook.py PATH ROWS blanks MB   MB MiB of blanks before the first row

The sheet is streamed into the zip, so a part of hundreds of MB costs little
memory and compresses to a few hundred KB.
"""
import sys
import zipfile

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
</Types>"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>
</workbook>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>"""

MIB = 1024 * 1024


def cell(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


def row(n):
    texts = ["客户%d" % n, "138%08d" % n, "跟进%d" % n, "状态%d" % n]
    cells = "".join(cell("%s%d" % ("ABCD"[c], n), texts[c]) for c in range(4))
    return '<row r="%d">%s</row>' % (n, cells)


def write_repeated(out, piece, mib):
    block = (piece * (MIB // len(piece))).encode()
    for _ in range(mib):
        out.write(block)


def main():
    path, rows, kind, mib = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as out:
            out.write(b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                      b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
            if kind == "blanks":
                write_repeated(out, " ", mib)
            out.write("".join(row(n) for n in range(1, rows + 1)).encode())
            if kind == "token":
                out.write(('<row r="%d"><c r="A%d" t="inlineStr" x="' % (rows + 1, rows + 1)).encode())
                write_repeated(out, "x", mib)
                out.write(b'"><is><t>long</t></is></c></row>')
            out.write(b"</sheetData></worksheet>")


if __name__ == "__main__":
    main()
