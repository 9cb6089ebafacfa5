#include "console/workbook/workbook_import.h"

#include "console/app/console_view.h"
#include "console/table/customer_table.h"
#include "console/workbook/workbook_file_dialog.h"
#include "console/workbook/workbook_session.h"
#include "platform/desktop/message_boxes.h"
#include "platform/spreadsheet/workbook_file.h"

#include <QCoreApplication>
#include <QList>

namespace quorvel {
namespace {

// The column where a sheet row begins: its first non-blank cell; -1 for a
// blank row.
int firstFilledColumn(const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        if (!WorkbookImport::isBlank(cells[c]))
            return c;
    }
    return -1;
}

// Sheet rows from row 1 down to the first blank one. Events are handled
// before each row, so a long file keeps the window alive.
spreadsheet::IoResult readRows(const QString& path, QList<QStringList>& rows)
{
    const spreadsheet::IoResult result =
        spreadsheet::readFirstSheet(path, kCustomerColumnCount, [&rows](const QStringList& cells) {
            QCoreApplication::processEvents();
            if (firstFilledColumn(cells) < 0)
                return false;
            rows.append(cells);
            return true;
        });
    if (!result)
        rows.clear();
    return result;
}

} // namespace

WorkbookImport::WorkbookImport(ConsoleView& view, CustomerTable& table, WorkbookFileDialog& dialog,
                               MessageBoxes& boxes)
    : m_view(view), m_table(table), m_dialog(dialog), m_boxes(boxes)
{
}

bool WorkbookImport::isBlank(const QString& text)
{
    for (const QChar ch : text) {
        if (ch != u' ' && ch != u'\u3000')
            return false;
    }
    return true;
}

void WorkbookImport::onImportClicked()
{
    // The table and the outcome buttons come into view, whatever follows.
    m_view.windowSetWidth(kWindowWidth);
    m_view.windowSetHeight(kWindowHeight);
    m_dialog.commonDlgSetType(WorkbookFileDialog::kTypeOpen);
    if (!m_dialog.commonDlgShow())
        return;

    // The whole sheet is read before the table is touched, so a file that
    // cannot be read leaves the operator's table as it was.
    QList<QStringList> rows;
    const spreadsheet::IoResult read = readRows(m_dialog.commonDlgGetFileName(), rows);
    if (read) {
        m_table.gridSetRowCount(1);
        for (const QStringList& cells : rows) {
            // Other handlers see the table as far as it has been filled; rows
            // they add stay, and the import goes on after them.
            QCoreApplication::processEvents();
            appendRow(cells);
        }
    }
    endWorkbookSession();
    if (read)
        m_boxes.show(QStringLiteral("加载完成!"), kInfoTitle(), MessageBoxes::Icon::Information);
    else
        m_boxes.show(QStringLiteral("加载失败，表格没有改动。\n") + read.error, kPromptTitle(),
                     MessageBoxes::Icon::Warning);
}

void WorkbookImport::appendRow(const QStringList& cells)
{
    const int first = firstFilledColumn(cells);
    const int target = m_table.gridGetRowCount();
    m_table.gridSetRowCount(target + 1);
    // From its first non-blank cell on, every cell is taken as it stands,
    // spaces included; the cells before it stay empty.
    for (int c = first; c < kCustomerColumnCount; ++c)
        m_table.gridSetCell(target, c, 1, cells.value(c));
}

} // namespace quorvel
