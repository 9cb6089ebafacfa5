/*
 * Checks the real window after the fixture has set its customer table, bound the events, started
 * the console and shown it. One table of placements serves two tests: the first compares each row
 * with the live widget, the second uses the same rectangles to decide what the compact window may
 * show. The other tests look controls up by object name, some of them act on these with clicks and
 * keys, and they read the result from the widgets, the grid's model or the console's table. Each
 * test gets its own window, so sizes and toggles don't carry over.
 */
#include "console/app/main_window.h"

#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "platform/net/local_addresses.h"
#include "tests/console/app/window_fixture.h"
#include "tests/support/fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using MainWindowTest = test::WindowFixture;

// The window's controls, one row each as the control table lists them:
// the widget class, the geometry, the caption (nullptr where the control
// shows none), and whether the control lies in the upper band, which the
// compact 250 x 179 window shows whole while it shows nothing of the rest.
struct Placement {
    const char* name;
    const char* kind;
    int x, y, width, height;
    const char* text;
    bool upperBand;
};

// The compact size must include the frame: 编辑框2 ends at 152 + 24 = 176, inside 179, yet counts as
// hidden. The checks hold while the client area is 144 to 152 high and 240 to 256 wide, so a
// control moved across those limits needs its last flag changed.
const Placement kControls[] = {
    {"标签1", "QLabel", 8, 0, 160, 24, nullptr, true},
    {"置顶取消", "QCheckBox", 8, 24, 48, 24, "置顶", true},
    {"标签2", "QLabel", 60, 29, 112, 15, nullptr, true},
    {"安全计时", "QLabel", 184, 8, 56, 40, "安全", true},
    {"编辑框1", "QLineEdit", 8, 48, 184, 40, "复制号码后点拨号", true},
    {"拨号", "QPushButton", 200, 48, 40, 40, "拨号", true},
    {"客户进入", "QLabel", 16, 96, 160, 24, "与手机连接状态", true},
    {"列表", "QCheckBox", 192, 91, 48, 32, "批量", true},
    {"日期框", "QDateEdit", 8, 120, 112, 24, nullptr, true},
    {"导入表格", "QPushButton", 136, 120, 56, 24, "导入表格", true},
    {"导出", "QPushButton", 192, 120, 48, 24, "导出", true},
    {"编辑框2", "QLineEdit", 0, 152, 48, 24, "20", false},
    {"按钮1", "QPushButton", 48, 152, 32, 24, "生成", false},
    {"暂停_", "QPushButton", 136, 152, 56, 24, "暂停批量", false},
    {"批量_拨号", "QPushButton", 192, 152, 48, 24, "拨号", false},
    {"高级表格1", "QTableView", 0, 184, 424, 424, nullptr, false},
    {"快捷键1", "QPushButton", 256, 24, 48, 40, "不需要", false},
    {"快捷键2", "QPushButton", 312, 24, 48, 40, "占线", false},
    {"快捷键3", "QPushButton", 368, 24, 48, 40, "未接听", false},
    {"快捷键4", "QPushButton", 256, 72, 48, 40, "停机", false},
    {"快捷键5", "QPushButton", 312, 72, 48, 40, "非本人", false},
    {"快捷键6", "QPushButton", 368, 72, 48, 40, "人在忙", false},
    {"快捷键7", "QPushButton", 256, 120, 48, 40, "其他", false},
    {"快捷键8", "QPushButton", 312, 120, 48, 40, "空号", false},
    {"快捷键9", "QPushButton", 368, 120, 48, 40, "关机", false},
};

// Check boxes and push buttons both match the first cast. The date box and the grid match none and
// give an empty text, which suits their rows, where the caption is nullptr.
QString textOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return {};
}

} // namespace

TEST_F(MainWindowTest, EveryControlStandsWhereTheTemplatePutsIt)
{
    for (const Placement& p : kControls) {
        QWidget* w = control(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(p.kind)) << p.name << " is a " << w->metaObject()->className();
        EXPECT_EQ(w->geometry(), QRect(p.x, p.y, p.width, p.height)) << p.name;
        EXPECT_EQ(w->accessibleDescription(), QString::fromUtf8(p.name));
        // isVisibleTo takes no account of the window's edges, so a control beyond the compact area
        // still counts as visible, while an explicitly hidden one does not.
        EXPECT_TRUE(w->isVisibleTo(&window)) << p.name;
        if (p.text) {
            EXPECT_EQ(textOf(w), QString::fromUtf8(p.text)) << p.name;
        }
    }
}

TEST_F(MainWindowTest, StartsCompactAtFiftyFiftyShowingOnlyTheUpperBand)
{
    EXPECT_EQ(window.windowGetSize(), QSize(250, 179));
    EXPECT_EQ(window.pos(), QPoint(50, 50));
    const QRect client = window.rect();
    for (const Placement& p : kControls) {
        const QRect placed = control(p.name)->geometry();
        if (p.upperBand)
            EXPECT_TRUE(client.contains(placed)) << p.name;
        else
            EXPECT_FALSE(client.intersects(placed)) << p.name;
    }

    // Growing to 434 by 636 uncovers the rest. The grid reaches down to 184 + 424 = 608, and here
    // it only has to intersect the client area.
    window.windowSetHeight(636);
    window.windowSetWidth(434);
    EXPECT_TRUE(window.rect().contains(control("快捷键9")->geometry()));
    EXPECT_TRUE(window.rect().contains(control("批量_拨号")->geometry()));
    EXPECT_TRUE(window.rect().intersects(control("高级表格1")->geometry()));
}

TEST_F(MainWindowTest, WindowCannotBeResizedMinimisedOrMaximised)
{
    // Equal limits fix the size for the user, so the calls that change width or height have to
    // move both.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags f = window.windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvel"));
}

TEST_F(MainWindowTest, InitialStatesOfBoxesAndLabels)
{
    EXPECT_TRUE(control<QCheckBox>("置顶取消")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("列表")->isChecked());
    EXPECT_FALSE(control("编辑框1")->isEnabled()) << "the number box takes no typing";
    EXPECT_TRUE(control("拨号")->isEnabled());
    // value(0) gives an empty text on a machine with no address, and then only the start of the
    // label is known.
    const QString first = netGetLocalIps().value(0);
    const QString label1 = control<QLabel>("标签1")->text();
    if (first.isEmpty()) {
        EXPECT_TRUE(label1.startsWith(QStringLiteral("手机输入IP:")));
    } else {
        EXPECT_EQ(label1, QStringLiteral("手机输入IP:") + first);
    }

    auto* credit = control<QLabel>("标签2");
    EXPECT_TRUE(credit->font().bold());
    EXPECT_EQ(credit->font().pixelSize(), 14);
    EXPECT_EQ(credit->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(credit->text().isEmpty());
    auto* number = control<QLineEdit>("编辑框1");
    EXPECT_EQ(number->font().pixelSize(), 16);
    // The box is disabled, so its text is painted from the Disabled group; a colour set only for
    // the active group would not show.
    EXPECT_EQ(number->palette().color(QPalette::Disabled, QPalette::Text), QColor(0, 136, 255));
    EXPECT_EQ(number->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    auto* date = control<QDateEdit>("日期框");
    EXPECT_EQ(date->minimumDate(), QDate(2000, 12, 30));
    EXPECT_EQ(date->maximumDate(), QDate(2099, 12, 30));
    EXPECT_TRUE(date->calendarPopup());
}

TEST_F(MainWindowTest, GridHeaderWidthsAndAlignment)
{
    auto* grid = control<QTableView>("高级表格1");
    const int widths[] = {190, 130, 50, 30};
    const char* headers[] = {"名称", "联系方式", "跟进记录", "状态"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid->columnWidth(c), widths[c]);
        EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(headers[c]));
    }
    // The grid counts its header as row 0, so one row means no customers.
    EXPECT_EQ(console.table().gridGetRowCount(), 1);
    EXPECT_EQ(console.table().gridGetAlignment(0, 0), CustomerTable::Alignment::Centre);
    EXPECT_EQ(console.table().gridGetAlignment(0, 1), CustomerTable::Alignment::Centre);
    EXPECT_EQ(console.table().gridGetAlignment(0, 2), CustomerTable::Alignment::Default);
    EXPECT_EQ(console.table().gridGetAlignment(0, 3), CustomerTable::Alignment::Default);
    const auto centred = grid->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_EQ(centred, Qt::AlignCenter);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(MainWindowTest, TopmostFollowsTheBox)
{
    // Reads the flags from the native window each time, as Qt may recreate it when they change.
    // Changing window flags through QWidget also hides the window, hence the check that it is
    // visible.
    auto topmost = [&] { return bool(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint); };
    EXPECT_TRUE(topmost());
    auto* box = control<QCheckBox>("置顶取消");
    box->click();
    EXPECT_FALSE(topmost());
    EXPECT_TRUE(window.isVisible()) << "toggling never hides the window";
    box->click();
    EXPECT_TRUE(topmost());
}

TEST_F(MainWindowTest, CountBoxTakesTypedDigitsAndMinusButPasteUnfiltered)
{
    auto* count = control<QLineEdit>("编辑框2");
    count->setFocus();
    // The box starts with 20 and the cursor goes behind it. Of "a1x-9 " the 1, - and 9 come
    // through, giving 201-9; Backspace gets past the filter and still works.
    count->end(false);
    QTest::keyClicks(count, QStringLiteral("a1x-9 "));
    EXPECT_EQ(count->text(), QStringLiteral("201-9"));
    QTest::keyClick(count, Qt::Key_Backspace);
    EXPECT_EQ(count->text(), QStringLiteral("201-"));
    // Pasted text goes past the key filter, so code that reads this box cannot count on digits.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab 3"));
    QTest::keyClick(count, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(count->text(), QStringLiteral("201-ab 3"));
}

TEST_F(MainWindowTest, GridRowsStayEditableAndFollowTheModel)
{
    CustomerTable& t = console.table();
    // 100001 grid rows are the header and 100000 customers. Grid row 100000 is therefore model row
    // 99999, while the contact column is number 1 in both.
    t.gridSetRowCount(100001);
    EXPECT_EQ(control<QTableView>("高级表格1")->model()->rowCount(), 100000);
    t.gridSetCell(100000, CustomerColumn::ContactNumber, QStringLiteral("0138"));
    const QModelIndex last = t.index(99999, 1);
    EXPECT_EQ(last.data().toString(), QStringLiteral("0138"));
    EXPECT_TRUE(t.flags(last) & Qt::ItemIsEditable);
    EXPECT_TRUE(t.setData(last, QStringLiteral("号码 1"), Qt::EditRole));
    EXPECT_EQ(t.gridGetCell(100000, 1), QStringLiteral("号码 1"));
    window.gridSelectRow(100000);
    EXPECT_EQ(control<QTableView>("高级表格1")->currentIndex().row(), 99999);
}
