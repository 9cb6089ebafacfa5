/*
 * Writes a grid of strings as a one-sheet workbook. writeTextSheet checks the sheet's size, opens
 * the workbook and lets writeRows fetch each cell from the source, check its length, escape it and
 * store it; closing the workbook then produces the file. A failure at any of these steps comes
 * back as a message with the same opening words.
 */
#include "platform/spreadsheet/xlsx/xlsx_writer.h"

#include <QFile>

#include <xlsxwriter.h>

namespace quorvel::spreadsheet::xlsx {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr qsizetype kMaxCellChars = 32767;

QString saveFailure(const QString& detail)
{
    return QStringLiteral("无法保存.xlsx文件：%1").arg(detail);
}

QString cellName(int row, int column)
{
    QString letters;
    // Letters form a base 26 number without a zero, hence the 1 taken off before each division.
    // Column 27 starts as c = 28: 27 % 26 gives B, then c = 1 gives A, so row 0 yields AB1.
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QLatin1Char(static_cast<char>('A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

// Characters XML 1.0 cannot carry, written as Excel's own _xHHHH_ escapes; a
// text that already looks like an escape gets its underscore escaped, so it
// reads back as written.
bool needsEscape(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Every underscore counts here, which merely sends the text down the slower path;
        // escapeForXml decides whether it really needs escaping.
        if ((u < 0x20 && u != '\t' && u != '\n') || u == '_' || u == 0xFFFE || u == 0xFFFF)
            return true;
    }
    return false;
}

QString escapeForXml(const QString& text)
{
    if (!needsEscape(text))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        const bool control = (u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF;
        // The four characters between x and the closing underscore are not checked for being hex
        // digits. The text _x000D_ has its first underscore replaced by _x005F_, giving
        // _x005F_x000D_, which a reader turns back into _x000D_.
        const bool looksEscaped = u == '_' && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x')
                                  && text.at(i + 6) == QLatin1Char('_');
        if (control || looksEscaped)
            out +=
                QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            out += text.at(i);
    }
    return out;
}

IoResult writeRows(lxw_worksheet* sheet, lxw_format* textFormat, int rows, int columns, const CellSource& cell)
{
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString text = cell(row, column);
            // Counts UTF-16 units of the text before escaping, and stops at the first cell that is
            // too long, naming it.
            if (text.size() > kMaxCellChars)
                return IoResult::failure(saveFailure(
                    QStringLiteral("单元格%1的文字超过%2个字符").arg(cellName(row, column)).arg(kMaxCellChars)));
            const QByteArray utf8 = escapeForXml(text).toUtf8();
            const lxw_error error = worksheet_write_string(
                sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), utf8.constData(), textFormat);
            if (error != LXW_NO_ERROR)
                return IoResult::failure(saveFailure(QString::fromUtf8(lxw_strerror(error))));
        }
    }
    return IoResult::success();
}

} // namespace

IoResult writeTextSheet(const QString& path, int rows, int columns, const CellSource& cell)
{
    if (rows > kMaxRows || columns > kMaxColumns)
        return IoResult::failure(saveFailure(
            QStringLiteral("表格超出.xlsx工作表的大小（最多%1行、%2列）").arg(kMaxRows).arg(kMaxColumns)));
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook_options options = {};
    // In this mode a row is flushed once a later one begins, so cells must be written in row
    // order, as the loops in writeRows do.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(name.constData(), &options);
    if (!workbook)
        return IoResult::failure(saveFailure(QStringLiteral("内存不足")));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* textFormat = workbook_add_format(workbook);
    // The "@" format marks cells as text, so an entry such as 007 stays text when it is edited in
    // Excel.
    format_set_num_format(textFormat, "@");
    IoResult written = sheet ? writeRows(sheet, textFormat, rows, columns, cell)
                             : IoResult::failure(saveFailure(QStringLiteral("内存不足")));
    // Nothing reaches the disk before the close; its result is the real one.
    const lxw_error closed = workbook_close(workbook);
    // The close runs even after a failed write because it also frees the workbook. An earlier
    // failure keeps its own message, being the cause.
    if (written && closed != LXW_NO_ERROR)
        written = IoResult::failure(saveFailure(QString::fromUtf8(lxw_strerror(closed))));
    return written;
}

} // namespace quorvel::spreadsheet::xlsx
