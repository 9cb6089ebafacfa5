#pragma once

// A console with its real workbook handlers, a scripted file dialog and a
// recording opener, started as the window's creation leaves it.

#include "console/app/console.h"
#include "console/table/customer_table.h"
#include "tests/support/fakes.h"
#include "workbook_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::test {

struct WorkbookConsole {
    FakeServices services;
    FakeConsoleView view;
    FakeFileChooser chooser;
    FakeDesktopOpener opener;
    FakePause pause;
    Console console{view, ConsoleServices{services.clock, services.hotkeys, services.clipboard, services.boxes,
                                          chooser, opener, pause.wait()}};
    QTemporaryDir dir;

    WorkbookConsole() { console.start(0); }

    CustomerTable& table() { return console.table(); }
    QList<FakeMessageBoxes::Box>& boxes() { return services.boxes.boxes; }
    QString path(const QString& name) const { return dir.filePath(name); }

    void importFrom(const QString& file)
    {
        chooser.willChoose(file);
        console.onImportClicked();
    }
    void exportTo(const QString& file)
    {
        chooser.willChoose(file);
        console.onExportClicked();
    }

    // Replaces the data rows.
    void setDataRows(const SheetRows& rows) { setDataRowsOf(table(), rows); }
    SheetRows dataRows() { return dataRowsOf(table()); }
};

} // namespace quorvel::test
