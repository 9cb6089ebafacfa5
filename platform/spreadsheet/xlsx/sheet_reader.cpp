#include "platform/spreadsheet/xlsx/sheet_reader.h"

#include "platform/spreadsheet/cell_text.h"
#include "platform/spreadsheet/xlsx/cell_styles.h"
#include "platform/spreadsheet/xlsx/ooxml_text.h"
#include "platform/spreadsheet/xlsx/shared_strings.h"
#include "platform/spreadsheet/xlsx/zip_package.h"

#include <charconv>
#include <cstring>

namespace quorvel::spreadsheet::xlsx {

namespace {

constexpr qint64 kHugeCount = 1'000'000'000'000'000;

} // namespace

SheetReader::SheetReader(const Context& context, const RowSink& sink) : m_context(context), m_sink(sink)
{
    m_context.columns = std::max(0, m_context.columns);
    for (int i = 0; i < m_context.columns; ++i)
        m_cells.append(QString());
}

void SheetReader::onStart(std::string_view name, const char** attributes)
{
    if (!m_inSheetData) {
        m_inSheetData = name == "sheetData";
    } else if (name == "row") {
        startRow(attributes);
    } else if (!m_inRow) {
        return;
    } else if (name == "c") {
        startCell(attributes);
    } else if (name == "rPh") {
        ++m_phoneticDepth;
    } else if (m_collect && m_phoneticDepth == 0 && (name == "v" || name == "t")) {
        m_capturing = true;
    }
}

void SheetReader::onEnd(std::string_view name)
{
    if (!m_inSheetData)
        return;
    if (name == "v" || name == "t") {
        m_capturing = false;
    } else if (name == "rPh") {
        m_phoneticDepth = std::max(0, m_phoneticDepth - 1);
    } else if (name == "c" && m_inRow) {
        if (m_collect)
            m_cells[m_column] = cellText();
        m_collect = false;
    } else if (name == "row" && m_inRow) {
        m_inRow = false;
        if (!deliver())
            finishEarly();
    } else if (name == "sheetData") {
        finishEarly();
    }
}

void SheetReader::onText(std::string_view text)
{
    if (!m_capturing)
        return;
    if (m_value.size() + static_cast<qint64>(text.size()) > m_context.limits.maxStringBytes)
        return fail(QStringLiteral("工作表第%1行中有一段文字过长，无法读取").arg(m_rowNumber));
    m_value.append(text.data(), static_cast<qsizetype>(text.size()));
}

void SheetReader::startRow(const char** attributes)
{
    if (m_inRow)
        return fail(damagedPackageMessage(QStringLiteral("工作表的行嵌套错误")));
    const char* r = attribute(attributes, "r");
    const qint64 number = r ? parseCount(r, kHugeCount) : m_rowNumber + 1;
    if (number < 1)
        return fail(damagedPackageMessage(QStringLiteral("行号无效：%1").arg(QString::fromUtf8(r))));
    if (number > m_context.limits.maxRows)
        return fail(QStringLiteral("工作表的行数超出上限（%1行），无法读取").arg(m_context.limits.maxRows));
    if (number <= m_rowNumber)
        return fail(damagedPackageMessage(QStringLiteral("工作表第%1行的顺序错乱").arg(number)));
    // Rows the file leaves out are blank rows; the sink sees every number.
    while (m_delivered + 1 < number) {
        m_rowNumber = m_delivered + 1;
        if (!deliver())
            return finishEarly();
    }
    m_rowNumber = number;
    m_inRow = true;
    m_column = -1;
}

void SheetReader::startCell(const char** attributes)
{
    const int maxColumns = m_context.limits.maxColumns;
    const char* r = attribute(attributes, "r");
    const int column = r ? columnOfReference(r, maxColumns) : m_column + 1;
    if (column < 0 || column >= maxColumns)
        return fail(QStringLiteral("工作表的列数超出上限（%1列），无法读取").arg(maxColumns));
    m_column = column;
    m_collect = column < m_context.columns;
    m_capturing = false;
    m_phoneticDepth = 0;
    m_value.clear();
    const char* s = attribute(attributes, "s");
    m_style = s ? parseCount(s, INT32_MAX) : 0;
    const char* t = attribute(attributes, "t");
    const std::string_view type = t ? t : "n";
    m_type = type == "s"           ? CellType::SharedString
             : type == "inlineStr" ? CellType::InlineString
             : type == "str"       ? CellType::FormulaString
             : type == "b"         ? CellType::Boolean
             : type == "e"         ? CellType::Error
             : type == "d"         ? CellType::Date
                                   : CellType::Number;
}

bool SheetReader::deliver()
{
    const bool more = m_sink(m_cells);
    for (QString& cell : m_cells)
        cell.clear();
    m_delivered = m_rowNumber;
    return more;
}

QString SheetReader::cellText()
{
    switch (m_type) {
    case CellType::SharedString: {
        if (m_value.trimmed().isEmpty())
            return QString();
        const qint64 index = parseCount(m_value.trimmed().constData(), kHugeCount);
        if (index >= 0 && index < m_context.strings.size())
            return m_context.strings.at(index);
        fail(damagedPackageMessage(QStringLiteral("共享文字的编号无效")));
        return QString();
    }
    case CellType::Boolean:
        if (m_value.trimmed() == "1")
            return QStringLiteral("TRUE");
        if (m_value.trimmed() == "0")
            return QStringLiteral("FALSE");
        return QString::fromUtf8(m_value);
    case CellType::Date:
        return isoDateTimeText(QString::fromUtf8(m_value));
    case CellType::Number:
        return numberText();
    case CellType::InlineString:
    case CellType::FormulaString:
    case CellType::Error:
        break;
    }
    return decodeOoxmlEscapes(m_value);
}

QString SheetReader::numberText() const
{
    const QByteArray digits = m_value.trimmed();
    if (digits.isEmpty())
        return QString();
    const char* begin = digits.constData() + (digits.startsWith('+') ? 1 : 0);
    const char* end = digits.constData() + digits.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return QString::fromUtf8(m_value);
    return m_context.styles.isDate(m_style) ? serialToIsoDate(value, m_context.date1904) : numberToText(value);
}

} // namespace quorvel::spreadsheet::xlsx
