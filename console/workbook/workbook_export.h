#pragma once

#include "platform/event/precise_delay.h"

#include <QList>
#include <QStringList>

namespace quorvel {

class CustomerTable;
class DesktopOpener;
class MessageBoxes;
class WorkbookFileDialog;

// 导出: writes the customer table to a new workbook (sheet 1: the header
// texts in row 1, data row k in row k + 1, every cell as text) and, once the
// operator has seen "导出成功!", opens it in the desktop's program for it.
class WorkbookExport {
public:
    WorkbookExport(CustomerTable& table, WorkbookFileDialog& dialog, MessageBoxes& boxes, DesktopOpener& opener,
                   ResponsiveWait pause);

    void onExportClicked();

private:
    // The sheet's rows: the header texts, then each data row as it stands
    // when the export reaches it.
    QList<QStringList> sheetRows() const;

    CustomerTable& m_table;
    WorkbookFileDialog& m_dialog;
    MessageBoxes& m_boxes;
    DesktopOpener& m_opener;
    ResponsiveWait m_pause;
};

} // namespace quorvel
