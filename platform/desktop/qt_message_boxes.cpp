#include "platform/desktop/qt_message_boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace quorvel {
namespace {

// A box is as wide as its text by default, and the window manager cuts a
// longer title ("2026年12月19日通话数统计：") or leaves only "…" of a short one
// beside its icon and buttons. Title bars use a bold font of about the
// application's size; 112 pixels cover the window icon and three buttons
// of openbox and xfwm4 with their margins.
constexpr int kTitleBarExtras = 112;

int widthForTitle(const QString& title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) * 11 / 10 + kTitleBarExtras;
}

void widenForTitle(QMessageBox& box, const QString& title)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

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
    widenForTitle(*box, title);
    if (onClosed)
        QObject::connect(box, &QMessageBox::finished, box, [onClosed = std::move(onClosed)](int) { onClosed(); });
    box->open();
}

} // namespace quorvel
