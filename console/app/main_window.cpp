#include "console/app/main_window.h"

#include "console/app/grid_text_tips.h"
#include "console/app/typed_digits_filter.h"
#include "console/table/customer_table.h"
#include "platform/desktop/x11_frame_extents.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <limits>

namespace quorvel {
namespace {

constexpr Rgb kBlack = 0x000000;

void setTextColour(QWidget* w, Rgb rgb)
{
    QPalette p = w->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, QColor(QRgb(rgb)));
        p.setColor(group, QPalette::Text, QColor(QRgb(rgb)));
        // The window's background role is Button, so its labels inherit it
        // and paint their text with ButtonText.
        p.setColor(group, QPalette::ButtonText, QColor(QRgb(rgb)));
    }
    w->setPalette(p);
}

void setFontPixels(QWidget* w, int pixels, bool bold)
{
    QFont f = w->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    w->setFont(f);
}

constexpr const char* kDateFormat = "yyyy年M月d日";

// The widest date of the range ("2088年12月28日") must fit beside the
// drop-down button in the box's 112 pixels; where the font is too large for
// that, it steps down a pixel at a time (12 pixels fit with WenQuanYi).
void fitDateText(QDateEdit* date)
{
    const QString widest = QDate(2088, 12, 28).toString(QString::fromUtf8(kDateFormat));
    QFont f = date->font();
    if (f.pixelSize() < 0)
        f.setPixelSize(QFontInfo(f).pixelSize());
    constexpr int kButtonAndMargins = 28;
    const int room = date->width() - kButtonAndMargins;
    while (f.pixelSize() > 9 && QFontMetrics(f).horizontalAdvance(widest) > room)
        f.setPixelSize(f.pixelSize() - 1);
    date->setFont(f);
}

template <typename W>
W* place(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    auto* w = new W(parent);
    const QString n = QString::fromUtf8(name);
    w->setObjectName(n);
    w->setAccessibleDescription(n);
    w->setGeometry(x, y, width, height);
    return w;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Quorvel"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    buildUpperBand();
    buildLowerBand();
    buildOutcomeButtons();
    nameForAssistiveTechnology();
    m_bandCover = new QWidget(this);
    m_bandCover->setAutoFillBackground(true);
    m_bandCover->hide();
    move(kWindowLeft, kWindowTop);
    applyOuterSize();
}

void MainWindow::buildUpperBand()
{
    auto* label1 = place<QLabel>(this, "标签1", 8, 0, 160, 24);
    label1->setText(QStringLiteral("与手机连接状态"));
    label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(label1, kBlack);
    m_labels[LabelId::LocalAddress] = label1;

    m_topmost = place<QCheckBox>(this, "置顶取消", 8, 24, 48, 24);
    m_topmost->setText(QStringLiteral("置顶"));
    m_topmost->setChecked(true);

    auto* credit = place<QLabel>(this, "标签2", 60, 29, 112, 15);
    credit->setText(QStringLiteral("Quorvel %1").arg(QStringLiteral(QUORVEL_VERSION)));
    credit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(credit, rgb(255, 0, 0));
    setFontPixels(credit, 14, true);

    auto* safety = place<QLabel>(this, "安全计时", 184, 8, 56, 40);
    safety->setText(QStringLiteral("安全"));
    safety->setAlignment(Qt::AlignCenter);
    setTextColour(safety, kBlack);
    m_labels[LabelId::Safety] = safety;

    auto* number = place<QLineEdit>(this, "编辑框1", 8, 48, 184, 40);
    number->setText(QStringLiteral("复制号码后点拨号"));
    number->setEnabled(false);
    number->setFrame(false);
    number->setAlignment(Qt::AlignCenter);
    // QLineEdit cuts at 32,767 characters by default; the box shows whatever
    // the clipboard held, unchanged, and sends it on.
    number->setMaxLength(std::numeric_limits<int>::max());
    setTextColour(number, rgb(0, 136, 255));
    {
        QPalette p = number->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::Base, Qt::white);
        number->setPalette(p);
    }
    setFontPixels(number, 16, true);
    m_edits[EditId::Number] = number;

    auto* dial = place<QPushButton>(this, "拨号", 200, 48, 40, 40);
    dial->setText(QStringLiteral("拨号"));
    m_buttons[ButtonId::Dial] = dial;

    auto* connection = place<QLabel>(this, "客户进入", 16, 96, 160, 24);
    connection->setText(QStringLiteral("与手机连接状态"));
    connection->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(connection, kBlack);
    m_labels[LabelId::Connection] = connection;

    m_batchMode = place<QCheckBox>(this, "列表", 192, 91, 48, 32);
    m_batchMode->setText(QStringLiteral("批量"));

    m_date = place<QDateEdit>(this, "日期框", 8, 120, 112, 24);
    m_date->setCalendarPopup(true);
    m_date->setDateRange(QDate(2000, 12, 30), QDate(2099, 12, 30));
    // The Chinese long date without the weekday, whatever the system's
    // locale: the statistics count this date, so it must read whole in 112
    // pixels, focused or not.
    m_date->setDisplayFormat(QString::fromUtf8(kDateFormat));
    m_date->setDate(QDate::currentDate());
    fitDateText(m_date);

    auto* import = place<QPushButton>(this, "导入表格", 136, 120, 56, 24);
    import->setText(QStringLiteral("导入表格"));
    m_buttons[ButtonId::Import] = import;

    auto* exportButton = place<QPushButton>(this, "导出", 192, 120, 48, 24);
    exportButton->setText(QStringLiteral("导出"));
    m_buttons[ButtonId::Export] = exportButton;
}

void MainWindow::buildLowerBand()
{
    auto* count = place<QLineEdit>(this, "编辑框2", 0, 152, 48, 24);
    count->setText(QStringLiteral("20"));
    count->setAlignment(Qt::AlignCenter);
    count->installEventFilter(new TypedDigitsFilter(count));
    m_edits[EditId::RowCount] = count;

    const struct {
        ButtonId id;
        const char* name;
        const char* caption;
        int x, width;
    } buttons[] = {
        {ButtonId::Generate, "按钮1", "生成", 48, 32},
        {ButtonId::Pause, "暂停_", "暂停批量", 136, 56},
        {ButtonId::BatchDial, "批量_拨号", "拨号", 192, 48},
    };
    for (const auto& b : buttons) {
        auto* w = place<QPushButton>(this, b.name, b.x, 152, b.width, 24);
        w->setText(QString::fromUtf8(b.caption));
        m_buttons[b.id] = w;
    }

    m_grid = place<QTableView>(this, "高级表格1", 0, 184, 424, 424);
    m_grid->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // Every row is 20 pixels, so scrolling by pixels looks as by rows; by
    // rows the header recomputes every row's position after each insert.
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->horizontalHeader()->setDefaultSectionSize(100);
    m_grid->horizontalHeader()->setFixedHeight(20);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setGridStyle(Qt::SolidLine);
    m_grid->setStyleSheet(
        QStringLiteral("QTableView { gridline-color: #C0C0C0; background: white; color: black; }"));
    // The status column is 30 pixels wide and 跟进记录 gets 50: show as much
    // of a text as fits, never an elision mark in its place (">>>" must stay
    // readable); the whole text comes as a tooltip.
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->setWordWrap(false); // a wrapped cell elides its last line whatever the mode
    m_grid->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    new GridTextTips(m_grid);
    // Tab leaves the grid, as it leaves every other control.
    m_grid->setTabKeyNavigation(false);
}

void MainWindow::buildOutcomeButtons()
{
    static const char* const captions[9] = {"不需要", "占线", "未接听", "停机", "非本人",
                                            "人在忙", "其他", "空号",   "关机"};
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = "快捷键" + QByteArray::number(i + 1);
        auto* w = place<QPushButton>(this, name.constData(), 256 + 56 * (i % 3), 24 + 48 * (i / 3), 48, 40);
        w->setText(QString::fromUtf8(captions[i]));
        m_buttons[outcomeButton(i + 1)] = w;
    }
}

void MainWindow::nameForAssistiveTechnology()
{
    // Labels, check boxes and most buttons are read by their captions; these
    // controls show no caption of their own, or share one.
    const struct {
        const char* control;
        const char* name;
    } names[] = {
        {"编辑框1", "号码"},     {"拨号", "拨号"},          {"日期框", "统计日期"},
        {"编辑框2", "生成行数"}, {"批量_拨号", "批量拨号"}, {"高级表格1", "客户表格"},
    };
    for (const auto& n : names)
        findChild<QWidget*>(QString::fromUtf8(n.control))->setAccessibleName(QString::fromUtf8(n.name));
}

void MainWindow::setCustomerTable(CustomerTable& table)
{
    m_grid->setModel(&table);
}

QLabel* MainWindow::label(LabelId id) const
{
    return m_labels.value(id);
}

QLineEdit* MainWindow::edit(EditId id) const
{
    return m_edits.value(id);
}

QCheckBox* MainWindow::checkBox(CheckBoxId id) const
{
    return id == CheckBoxId::Topmost ? m_topmost : m_batchMode;
}

void MainWindow::labelSetCaption(LabelId id, const QString& text)
{
    label(id)->setText(text);
}

QString MainWindow::labelGetCaption(LabelId id) const
{
    return label(id)->text();
}

void MainWindow::labelSetTextColour(LabelId id, Rgb rgb)
{
    setTextColour(label(id), rgb);
}

void MainWindow::editSetText(EditId id, const QString& text)
{
    edit(id)->setText(text);
}

QString MainWindow::editGetText(EditId id) const
{
    return edit(id)->text();
}

bool MainWindow::checkBoxIsChecked(CheckBoxId id) const
{
    return checkBox(id)->isChecked();
}

QString MainWindow::buttonGetCaption(ButtonId id) const
{
    return button(id)->text();
}

void MainWindow::buttonSetEnabled(ButtonId id, bool enabled)
{
    button(id)->setEnabled(enabled);
}

QDate MainWindow::datePickerGetDate() const
{
    return m_date->date();
}

void MainWindow::windowSetHeight(int pixels)
{
    m_outerSize.setHeight(pixels);
    applyOuterSize();
}

void MainWindow::windowSetWidth(int pixels)
{
    m_outerSize.setWidth(pixels);
    applyOuterSize();
}

QSize MainWindow::frameExtent() const
{
    // What the window manager reports is the frame it has drawn; Qt's own
    // frame geometry misses part of some frames (openbox's 1-pixel border
    // and 20-pixel caption), and the row at top 152 would show through.
    if (isVisible() && windowHandle()) {
        if (const auto extents = x11FrameExtents(*windowHandle()); extents && !extents->isNull())
            return QSize(extents->left() + extents->right(), extents->top() + extents->bottom());
    }
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (isVisible() && frame.size() != client.size())
        return frame.size() - client.size();
    return kNominalFrame;
}

void MainWindow::applyOuterSize()
{
    // The operator cannot resize the window: its size is fixed at the client
    // size that gives the requested outer size.
    const QSize client = m_outerSize - frameExtent();
    setFixedSize(client);
    // A thin frame (openbox: 1 pixel and a 20-pixel caption) leaves a client
    // area of 158 pixels in the compact window, and the top of the row at 152
    // would show under the upper band. Cover what lies below the band until
    // the window is tall enough for the whole row.
    constexpr int kUpperBandBottom = 148;
    constexpr int kLowerRowBottom = 176;
    if (client.height() > kUpperBandBottom && client.height() < kLowerRowBottom) {
        m_bandCover->setGeometry(0, kUpperBandBottom, client.width(), client.height() - kUpperBandBottom);
        m_bandCover->raise();
        m_bandCover->show();
    } else {
        m_bandCover->hide();
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window manager's frame is known only once the window is mapped.
    QTimer::singleShot(100, this, [this] { applyOuterSize(); });
}

void MainWindow::windowSetTopmost(bool topmost)
{
    // On a shown window, change the native window's flag in place, so that
    // it is neither hidden nor moved.
    if (QWindow* w = windowHandle()) {
        w->setFlag(Qt::WindowStaysOnTopHint, topmost);
        overrideWindowFlags(w->flags());
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    }
}

void MainWindow::gridSetColumnWidth(int column, int pixels)
{
    if (column >= 0 && column < kCustomerColumnCount)
        m_grid->setColumnWidth(column, pixels);
}

void MainWindow::gridSetWidth(int pixels)
{
    m_grid->resize(pixels, m_grid->height());
}

int MainWindow::gridGetWidth() const
{
    return m_grid->width();
}

void MainWindow::gridSelectRow(int row)
{
    if (row < 1)
        return;
    // While an import fills the table the grid learns of its rows in
    // batches; the row to show may be among those it has not been told of.
    if (auto* table = qobject_cast<CustomerTable*>(m_grid->model()))
        table->announcePendingRows();
    m_grid->selectRow(row - 1);
    m_grid->setCurrentIndex(m_grid->model()->index(row - 1, 0));
    m_grid->scrollTo(m_grid->model()->index(row - 1, 0));
}

} // namespace quorvel
