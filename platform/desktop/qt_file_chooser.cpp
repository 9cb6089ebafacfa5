#include "platform/desktop/qt_file_chooser.h"

#include "platform/desktop/file_details_proxy.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace quorvel {
namespace {

void setUp(QFileDialog& dialog, const FileChooser::Request& request)
{
    const bool save = request.mode == FileChooser::Mode::Save;
    dialog.setObjectName(QStringLiteral("fileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileDetailsProxy(&dialog));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open: the dialog refuses a name that is not there. Save: it asks before
    // it takes an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

} // namespace

std::optional<QString> QtFileChooser::chooseFile(const Request& request)
{
    QFileDialog dialog(m_owner);
    setUp(dialog, request);
    // Modal to the main window only: a box that is already open stays usable.
    if (m_owner)
        dialog.setWindowModality(Qt::WindowModal);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QFileInfo chosen(dialog.selectedFiles().constFirst());
        // Qt's dialog takes a new name in a folder that does not exist; send
        // the operator back instead, as an open dialog does for a missing file.
        if (chosen.absoluteDir().exists())
            return chosen.absoluteFilePath();
        QMessageBox::warning(
            &dialog, dialog.windowTitle(),
            QStringLiteral("文件夹不存在：\n%1").arg(QDir::toNativeSeparators(chosen.absolutePath())));
        dialog.selectFile(chosen.fileName());
    }
}

} // namespace quorvel
