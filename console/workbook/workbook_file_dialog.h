#pragma once

#include "platform/desktop/file_chooser.h"

#include <QString>

namespace quorvel {

// The one workbook file dialog that the import and the export share: one
// remembered file name for both modes, so each dialog opens with the file
// chosen last in either; a cancelled dialog leaves it as it was.
class WorkbookFileDialog {
public:
    explicit WorkbookFileDialog(FileChooser& chooser) : m_chooser(chooser) {}

    // Open for the import, Save for the export.
    void commonDlgSetType(FileChooser::Mode type) { m_type = type; }
    // True when the operator confirmed a file, false on cancel.
    bool commonDlgShow();
    // The full path chosen last; empty until the first choice.
    QString commonDlgGetFileName() const { return m_fileName; }

    // One entry for both formats, selected when the dialog opens.
    static QString filterText() { return QStringLiteral("Excel 工作簿 (*.xls *.xlsx)"); }
    static QString defaultExtension() { return QStringLiteral("xls"); }

private:
    FileChooser& m_chooser;
    FileChooser::Mode m_type = FileChooser::Mode::Open;
    QString m_fileName;
};

} // namespace quorvel
