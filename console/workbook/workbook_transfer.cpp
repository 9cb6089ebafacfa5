/*
 * Sends both buttons through one running flag, so an import and an export cannot overlap although
 * each handles events as it works.
 */
#include "console/workbook/workbook_transfer.h"

#include <QScopeGuard>

namespace quorvel {

WorkbookTransfer::WorkbookTransfer(ConsoleView& view, CustomerTable& table, MessageBoxes& boxes,
                                   FileChooser& chooser, DesktopOpener& opener, const ResponsiveWait& pause)
    : m_dialog(chooser),
      m_import(view, table, m_dialog, boxes, pause),
      m_export(table, m_dialog, boxes, opener, pause)
{
}

template <typename Handler>
void WorkbookTransfer::runAlone(Handler handler)
{
    if (m_running)
        return;
    m_running = true;
    // Clears the flag on every way out of the handler, including the early return after a
    // cancelled dialog.
    const auto done = qScopeGuard([this] { m_running = false; });
    handler();
}

void WorkbookTransfer::onImportClicked()
{
    runAlone([this] { m_import.onImportClicked(); });
}

void WorkbookTransfer::onExportClicked()
{
    runAlone([this] { m_export.onExportClicked(); });
}

} // namespace quorvel
