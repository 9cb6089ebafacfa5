#pragma once

#include "platform/event/precise_delay.h"

#include <QStringList>

namespace quorvel {

class ConsoleView;
class CustomerTable;
class MessageBoxes;
class WorkbookFileDialog;

// 导入表格: loads the customer table from sheet 1 of a workbook, columns a
// to d, from row 1 (a heading row included) down to the first blank row.
class WorkbookImport {
public:
    WorkbookImport(ConsoleView& view, CustomerTable& table, WorkbookFileDialog& dialog, MessageBoxes& boxes,
                   ResponsiveWait pause);

    void onImportClicked();

    // Blank: nothing left once ASCII and full-width spaces are removed. A
    // tab, or any other character, is content.
    static bool isBlank(const QString& text);

private:
    void appendRow(const QStringList& cells);

    ConsoleView& m_view;
    CustomerTable& m_table;
    WorkbookFileDialog& m_dialog;
    MessageBoxes& m_boxes;
    ResponsiveWait m_pause;
};

} // namespace quorvel
