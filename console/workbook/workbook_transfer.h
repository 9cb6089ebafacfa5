#pragma once

#include "console/workbook/workbook_export.h"
#include "console/workbook/workbook_file_dialog.h"
#include "console/workbook/workbook_import.h"

namespace quorvel {

class ConsoleView;
class CustomerTable;
class DesktopOpener;
class FileChooser;
class MessageBoxes;

// The import and the export with the file dialog they share. Both handle
// events while they work, so the operator can click either button again
// meanwhile; such a click is ignored until the running one has ended.
class WorkbookTransfer {
public:
    // `pause` is the wait of the closing pauses.
    WorkbookTransfer(ConsoleView& view, CustomerTable& table, MessageBoxes& boxes, FileChooser& chooser,
                     DesktopOpener& opener, const ResponsiveWait& pause);

    void onImportClicked();
    void onExportClicked();

    bool isRunning() const { return m_running; }
    WorkbookFileDialog& fileDialog() { return m_dialog; }

private:
    template <typename Handler>
    void runAlone(Handler handler);

    WorkbookFileDialog m_dialog;
    WorkbookImport m_import;
    WorkbookExport m_export;
    bool m_running = false;
};

} // namespace quorvel
