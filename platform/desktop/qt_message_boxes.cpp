#include "platform/desktop/qt_message_boxes.h"

#include <QMessageBox>

namespace quorvel {

void QtMessageBoxes::show(const QString& text, const QString& title, Icon icon, std::function<void()> onClosed)
{
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    if (icon == Icon::Information)
        qtIcon = QMessageBox::Information;
    else if (icon == Icon::Warning)
        qtIcon = QMessageBox::Warning;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* box = new QMessageBox(qtIcon, title, shown, QMessageBox::Ok, m_owner);
    box->setObjectName(QStringLiteral("messageBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    if (onClosed)
        QObject::connect(box, &QMessageBox::finished, box, [onClosed = std::move(onClosed)](int) { onClosed(); });
    box->open();
}

} // namespace quorvel
