/*
 * Copies the customer table into a workbook file the operator picks. A click puts the shared
 * dialog into save mode, gathers the rows in memory, writes them in one call and runs the closing
 * pauses before a box reports the outcome. Events are handled while the rows are gathered, so the
 * table may change between one row and the next.
 */
#include "console/workbook/workbook_export.h"

#include "console/table/customer_table.h"
#include "console/view/box_titles.h"
#include "console/workbook/workbook_file_dialog.h"
#include "console/workbook/workbook_session.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/desktop/message_boxes.h"
#include "platform/spreadsheet/workbook_file.h"

#include <QCoreApplication>

namespace quorvel {

WorkbookExport::WorkbookExport(CustomerTable& table, WorkbookFileDialog& dialog, MessageBoxes& boxes,
                               DesktopOpener& opener, ResponsiveWait pause)
    : m_table(table), m_dialog(dialog), m_boxes(boxes), m_opener(opener), m_pause(std::move(pause))
{
}

void WorkbookExport::onExportClicked()
{
    m_dialog.commonDlgSetType(FileChooser::Mode::Save);
    if (!m_dialog.commonDlgShow())
        return;

    const QList<QStringList> rows = sheetRows();
    const QString path = m_dialog.commonDlgGetFileName();
    const IoResult saved =
        spreadsheet::writeWorkbook(path, int(rows.size()), kCustomerColumnCount,
                                   [&rows](int row, int column) { return rows[row].value(column); });
    endWorkbookSession(m_pause);
    if (!saved) {
        m_boxes.show(QStringLiteral("导出失败，文件没有保存。\n") + saved.error, kPromptTitle(),
                     MessageBoxes::Icon::Warning);
        return;
    }
    // The file that was just written is the one opened, whatever dialog
    // another handler may show meanwhile.
    DesktopOpener& opener = m_opener;
    // The box outlives this handler, so the path is captured by value; a reference to the local
    // would dangle when the box closes.
    m_boxes.show(QStringLiteral("导出成功!"), kInfoTitle(), MessageBoxes::Icon::Information,
                 [&opener, path] { opener.openFile(path); });
}

QList<QStringList> WorkbookExport::sheetRows() const
{
    QList<QStringList> rows{kColumnHeaderTexts()};
    // Rows added after this point are not written. A row that a handler
    // removes meanwhile reads as four empty texts.
    const int rowCount = m_table.gridGetRowCount();
    rows.reserve(rowCount);
    // Table row 0 is the header, already taken from the fixed texts; a row count of 4 gives data
    // rows 1 to 3 and four sheet rows.
    for (int k = 1; k < rowCount; ++k) {
        QCoreApplication::processEvents();
        QStringList cells;
        cells.reserve(kCustomerColumnCount);
        for (int c = 0; c < kCustomerColumnCount; ++c)
            cells.append(m_table.gridGetCell(k, c));
        rows.append(cells);
    }
    return rows;
}

} // namespace quorvel
