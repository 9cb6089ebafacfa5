#pragma once

#include "platform/spreadsheet/sheet_io.h"
#include "platform/spreadsheet/xlsx/xml_part_handler.h"

#include <QByteArray>
#include <QStringList>

namespace quorvel::spreadsheet::xlsx {

class CellStyles;
class SharedStrings;

// Turns a worksheet part's sheetData into rows for a RowSink: rows the part
// leaves out arrive as blank rows, cells beyond the wanted columns are
// skipped unread, and the parse ends as soon as the sink declines a row.
class SheetReader : public XmlPartHandler {
public:
    struct Context {
        int columns;
        const ReadLimits& limits;
        const SharedStrings& strings;
        const CellStyles& styles;
        bool date1904;
    };

    SheetReader(const Context& context, const RowSink& sink);

    void onStart(std::string_view name, const char** attributes) override;
    void onEnd(std::string_view name) override;
    void onText(std::string_view text) override;

private:
    enum class CellType { Number, SharedString, InlineString, FormulaString, Boolean, Error, Date };

    void startRow(const char** attributes);
    void startCell(const char** attributes);
    bool deliver(); // false: the sink wants no more rows
    QString cellText();
    QString numberText() const;

    Context m_context;
    const RowSink& m_sink;
    QStringList m_cells;
    QByteArray m_value;
    qint64 m_rowNumber = 0; // the current (or last) row, from 1
    qint64 m_delivered = 0; // rows handed to the sink so far
    int m_column = -1;      // the current (or last) cell's column in this row
    CellType m_type = CellType::Number;
    qint64 m_style = 0;
    bool m_inSheetData = false;
    bool m_inRow = false;
    bool m_collect = false;   // the current cell is one of the wanted columns
    bool m_capturing = false; // inside the current cell's <v> or inline <t>
    int m_phoneticDepth = 0;
};

} // namespace quorvel::spreadsheet::xlsx
