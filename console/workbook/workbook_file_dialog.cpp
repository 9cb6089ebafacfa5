/*
 * Runs the file chooser with the current mode and remembered name, and stores the new path only
 * when the operator confirms one.
 */
#include "console/workbook/workbook_file_dialog.h"

namespace quorvel {

bool WorkbookFileDialog::commonDlgShow()
{
    FileChooser::Request request;
    request.mode = m_type;
    request.fileName = m_fileName;
    request.filter = filterText();
    request.defaultSuffix = defaultExtension();
    const std::optional<QString> chosen = m_chooser.chooseFile(request);
    if (!chosen)
        return false;
    m_fileName = *chosen;
    return true;
}

} // namespace quorvel
