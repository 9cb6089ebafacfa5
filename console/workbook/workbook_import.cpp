#include "console/workbook/workbook_import.h"

#include "console/table/customer_table.h"
#include "console/view/box_titles.h"
#include "console/view/console_metrics.h"
#include "console/view/console_view.h"
#include "console/workbook/workbook_file_dialog.h"
#include "console/workbook/workbook_session.h"
#include "platform/desktop/message_boxes.h"
#include "platform/spreadsheet/workbook_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QScopeGuard>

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

// Sheet rows from row 1 down to the first blank one. The table is not
// touched yet, so the window is given its events by time, every few tens of
// milliseconds, between rows and inside the reader alike: neither a long
// file nor a part that takes long to get through (the shared strings, a run
// of blanks) leaves it without an answer. Once per row here would poll every
// event source a second time for each row, on top of the fill's own.
IoResult readRows(const QString& path, QList<QStringList>& rows)
{
    constexpr qint64 kYieldEveryMs = 20;
    QElapsedTimer sinceYield;
    sinceYield.start();
    const auto yield = [&sinceYield] {
        if (sinceYield.hasExpired(kYieldEveryMs)) {
            QCoreApplication::processEvents();
            sinceYield.start();
        }
    };
    spreadsheet::ReadLimits limits;
    limits.yield = yield;
    const IoResult result = spreadsheet::readFirstSheet(
        path, kCustomerColumnCount,
        [&rows, &yield](const QStringList& cells) {
            yield();
            if (firstFilledColumn(cells) < 0)
                return false;
            rows.append(cells);
            return true;
        },
        limits);
    if (!result)
        rows.clear();
    return result;
}

} // namespace

WorkbookImport::WorkbookImport(ConsoleView& view, CustomerTable& table, WorkbookFileDialog& dialog,
                               MessageBoxes& boxes, ResponsiveWait pause)
    : m_view(view), m_table(table), m_dialog(dialog), m_boxes(boxes), m_pause(std::move(pause))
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
    m_view.windowSetWidth(kImportWindowWidth);
    m_view.windowSetHeight(kImportWindowHeight);
    m_dialog.commonDlgSetType(FileChooser::Mode::Open);
    if (!m_dialog.commonDlgShow())
        return;

    // The whole sheet is read before the table is touched, so a file that
    // cannot be read leaves the operator's table as it was.
    QList<QStringList> rows;
    const IoResult read = readRows(m_dialog.commonDlgGetFileName(), rows);
    if (read) {
        // The table is exact after every row; the grid catches up in batches.
        m_table.beginBatchedGrowth();
        const auto announce = qScopeGuard([this] { m_table.endBatchedGrowth(); });
        m_table.gridSetRowCount(1);
        for (QStringList& cells : rows) {
            // Other handlers see the table as far as it has been filled; rows
            // they add stay, and the import goes on after them.
            QCoreApplication::processEvents();
            appendRow(cells);
            cells = QStringList(); // the table shares the texts; the list goes as it is used
        }
    }
    endWorkbookSession(m_pause);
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
        m_table.gridSetCell(target, c, cells.value(c));
}

} // namespace quorvel
