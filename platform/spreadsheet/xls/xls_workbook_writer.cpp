#include "platform/spreadsheet/xls/xls_workbook_writer.h"

#include "platform/spreadsheet/workbook_file.h"
#include "platform/spreadsheet/xls/cfb_writer.h"
#include "platform/spreadsheet/xls/sst_writer.h"
#include "platform/spreadsheet/xls/xls_globals_writer.h"
#include "platform/spreadsheet/xls/xls_sheet_writer.h"

#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <vector>

namespace quorvel::spreadsheet::xls {

namespace {

constexpr int kXlsMaxColumns = 256;
constexpr qsizetype kMaxCellChars = 32767;
constexpr size_t kStringsReserved = 1 << 20;
// The globals and sheet settings around the cells and strings, generously.
constexpr qsizetype kFixedRecords = 16 * 1024;

} // namespace

XlsWorkbookWriter::XlsWorkbookWriter(int rows, int columns, const CellSource& cell)
    : m_rows(rows), m_columns(columns), m_cell(cell)
{
}

IoResult XlsWorkbookWriter::buildStream(QByteArray* stream) const
{
    if (m_rows < 0 || m_rows > kXlsMaxRows)
        return IoResult::failure(
            QStringLiteral("表格有%1行，.xls工作表最多只能保存%2行，请保存为.xlsx").arg(m_rows).arg(kXlsMaxRows));
    if (m_columns < 0 || m_columns > kXlsMaxColumns)
        return IoResult::failure(QStringLiteral("表格有%1列，.xls工作表最多只能保存%2列，请保存为.xlsx")
                                     .arg(m_columns)
                                     .arg(kXlsMaxColumns));
    // Each cell is asked for once; its text goes into the shared strings.
    // A customer list is mostly distinct texts: room for one string a cell
    // (capped, for a sheet of mostly repeated texts) spares the rehashing.
    const size_t cellCount = size_t(m_rows) * size_t(m_columns);
    const size_t expected = std::min<size_t>(cellCount, kStringsReserved);
    std::vector<QString> strings;
    strings.reserve(expected);
    QHash<QString, quint32> indexOf;
    indexOf.reserve(qsizetype(expected));
    std::vector<quint32> cells(cellCount, XlsSheetWriter::kNoString);
    quint32 references = 0;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const QString text = m_cell(r, c);
            if (text.isEmpty())
                continue;
            if (text.size() > kMaxCellChars)
                return IoResult::failure(QStringLiteral("第%1行第%2列的文字超过%3个字符，Excel单元格放不下")
                                             .arg(r + 1)
                                             .arg(c + 1)
                                             .arg(kMaxCellChars));
            auto found = indexOf.constFind(text);
            if (found == indexOf.cend()) {
                found = indexOf.insert(text, quint32(strings.size()));
                strings.push_back(text);
            }
            cells[size_t(r) * size_t(m_columns) + size_t(c)] = *found;
            ++references;
        }
    }
    BiffWriter out;
    out.reserve(kFixedRecords + SstWriter::sizeBound(strings) + XlsSheetWriter::sizeBound(m_rows, cells));
    const qsizetype sheetOffsetAt = XlsGlobalsWriter(strings, references).write(&out);
    out.patchU32(sheetOffsetAt, quint32(out.size()));
    XlsSheetWriter(m_rows, m_columns, cells).write(&out);
    *stream = std::move(out.bytes());
    return IoResult::success();
}

IoResult XlsWorkbookWriter::write(QIODevice* device) const
{
    QByteArray stream;
    if (IoResult built = buildStream(&stream); !built)
        return built;
    if (!CfbWriter::write(device, QStringLiteral("Workbook"), stream))
        return IoResult::failure(QStringLiteral("无法保存：写入文件失败（磁盘已满？）"));
    return IoResult::success();
}

} // namespace quorvel::spreadsheet::xls
