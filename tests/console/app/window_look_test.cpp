// What the operator sees and reaches in the real window: painted colours,
// Qt's texts in Chinese, texts that are not cut, the keyboard's way through
// the controls and the names a screen reader reads.
#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "console/app/grid_text_tips.h"
#include "console/app/main_window.h"
#include "platform/desktop/file_details_proxy.h"
#include "platform/desktop/qt_chinese_translation.h"
#include "platform/desktop/qt_file_chooser.h"
#include "platform/desktop/qt_message_boxes.h"
#include "tests/console/app/window_fixture.h"
#include "tests/support/fakes.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The translation is installed once, before the first window of the suite is built, so the widgets
// are created with it in place.
class WindowLookTest : public test::WindowFixture {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(installQtChineseTranslation(*qApp)); }
};

// How many pixels of the widget as painted lie within 40 of the colour in
// each channel.
int paintedPixels(QWidget* w, QColor colour)
{
    // grab paints the widget into a pixmap, so the count does not depend on other windows lying
    // over it. For red (255, 0, 0) a pixel counts with red above 215 and green and blue below 40,
    // which leaves out strongly blended glyph edges.
    const QImage image = w->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

// Separate runs of dark columns in an image: ">>>" paints three.
int darkColumnRuns(const QImage& image)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool dark = false;
        for (int y = 0; y < image.height() && !dark; ++y)
            dark = qGray(image.pixel(x, y)) < 110;
        // A run is counted where it begins, so one that reaches the right edge needs no closing.
        // Columns light, dark, dark, light, dark give 2.
        if (dark && !inRun)
            ++runs;
        inRun = dark;
    }
    return runs;
}

} // namespace

TEST_F(WindowLookTest, LabelsAndTheNumberBoxPaintTheirColours)
{
    EXPECT_GT(paintedPixels(control("标签2"), QColor(255, 0, 0)), 20) << "the credit label is red";
    // No near-black pixel means that no part of the text is drawn in the colour the connection
    // label starts with.
    EXPECT_EQ(paintedPixels(control("标签2"), Qt::black), 0);

    auto* connection = control<QLabel>("客户进入");
    EXPECT_GT(paintedPixels(connection, Qt::black), 20);
    window.labelSetTextColour(LabelId::Connection, 0x808080);
    connection->setText(QStringLiteral("手机已断开！连接数：0个"));
    EXPECT_GT(paintedPixels(connection, QColor(0x80, 0x80, 0x80)), 20) << "a dropped phone greys the label";
    EXPECT_EQ(paintedPixels(connection, Qt::black), 0);

    EXPECT_GT(paintedPixels(control("编辑框1"), QColor(0, 136, 255)), 20) << "the number box is light blue";
}

TEST_F(WindowLookTest, NumberBoxKeepsAFortyThousandCharacterText)
{
    // QLineEdit stops at 32767 characters by default, so 40000 come back only if the window raises
    // that limit.
    const QString text(40000, QLatin1Char('7'));
    window.editSetText(EditId::Number, text);
    EXPECT_EQ(window.editGetText(EditId::Number).size(), 40000);
}

TEST_F(WindowLookTest, MessageBoxSaysQueDingAndIsAsWideAsItsTitle)
{
    QtMessageBoxes boxes(&window);
    const QString title = QStringLiteral("2026年12月19日通话数统计：");
    boxes.show(QStringLiteral("总拨出电话：3"), title, MessageBoxes::Icon::None, {});
    QMessageBox* box = window.findChild<QMessageBox*>(QStringLiteral("messageBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_EQ(box->buttons().value(0)->text(), QStringLiteral("确定"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The text is shorter than the title, so the title sets the width; the bold application font
    // is the measure for it.
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 100)
        << "room for the title and its buttons";
    delete box; // close() would leave it to be found again below

    boxes.show(QStringLiteral("加载完成!"), QStringLiteral("信息："), MessageBoxes::Icon::Information, {});
    box = window.findChild<QMessageBox*>(QStringLiteral("messageBox"));
    ASSERT_NE(box, nullptr);
    // This box is not waited for, so its size hint is checked instead of a final width.
    EXPECT_GE(box->sizeHint().width(), QFontMetrics(bold).horizontalAdvance(QStringLiteral("信息：")) + 100);
    box->close();
}

TEST_F(WindowLookTest, FileDialogIsChineseAndAsksBeforeReplacingInChinese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("客户.xls"));
    // The target must exist on disk, or accepting the dialog would raise no question.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList dialogButtons, questionButtons;
    // chooseFile blocks until the dialog ends, so everything that handles the dialog is queued
    // first and runs inside its event loop.
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("fileDialog"));
        ASSERT_NE(dialog, nullptr);
        for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
            dialogButtons << b->text().remove(QLatin1Char('&'));
        // Queued before accept, because the question blocks in a loop of its own and this has to
        // run in there. It answers with reject, which refuses the replacement, and a last timer
        // rejects the dialog once the question is gone, so that chooseFile returns. The pointer is
        // captured by value, as it is a local of the outer lambda.
        QTimer::singleShot(0, dialog, [&, dialog] {
            auto* question = dialog->findChild<QMessageBox*>();
            if (question) {
                for (QAbstractButton* b : question->buttons())
                    questionButtons << b->text().remove(QLatin1Char('&'));
                question->reject();
            }
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        // accept is protected in QFileDialog, so it is reached by name as a slot; the direct
        // connection runs it here and comes back after the question is answered.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    QtFileChooser chooser(&window);
    FileChooser::Request request;
    request.mode = FileChooser::Mode::Save;
    request.filter = QStringLiteral("*.xls (*.xls)");
    request.defaultSuffix = QStringLiteral("xls");
    request.fileName = existing;
    chooser.chooseFile(request);

    // The caption may carry its shortcut letter in brackets, which stays once the & is removed, so
    // both spellings pass.
    EXPECT_TRUE(dialogButtons.contains(QStringLiteral("保存(S)")) || dialogButtons.contains(QStringLiteral("保存")))
        << dialogButtons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogButtons.contains(QStringLiteral("取消")))
        << dialogButtons.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(questionButtons.size(), 2) << "the dialog asks before it replaces a file";
    EXPECT_TRUE(questionButtons.join(QLatin1Char('|')).contains(QStringLiteral("是")))
        << questionButtons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(questionButtons.join(QLatin1Char('|')).contains(QStringLiteral("否")));
}

TEST(FileDetailsProxy, SizesAndDatesReadAsOnAChineseDesktop)
{
    // This test has no fixture, so it installs the translation itself and does not depend on
    // another suite having run.
    ASSERT_TRUE(installQtChineseTranslation(*qApp));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Units step by 1024: 5620 / 1024 = 5.488 gives 5.49 KB and 3000000 / 1048576 = 2.861 gives
    // 2.86 MB.
    const struct {
        const char* name;
        qint64 bytes;
        const char* shown;
    } files[] = {{"a.xls", 5, "5 字节"}, {"b.xls", 5620, "5.49 KB"}, {"c.xls", 3000000, "2.86 MB"}};
    for (const auto& f : files) {
        QFile file(dir.filePath(QString::fromUtf8(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(f.bytes));
    }
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(dir.path());
    // QFileSystemModel reads a directory in the background, so the rows come in only while events
    // run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount(root) == 3; }, 10000));
    FileDetailsProxy proxy;
    proxy.setSourceModel(&model);
    for (const auto& f : files) {
        const QModelIndex name = proxy.mapFromSource(model.index(dir.filePath(QString::fromUtf8(f.name))));
        EXPECT_EQ(name.siblingAtColumn(1).data().toString(), QString::fromUtf8(f.shown)) << f.name;
        const QDateTime modified = model.lastModified(proxy.mapToSource(name));
        EXPECT_EQ(name.siblingAtColumn(3).data().toString(),
                  QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    }
}

TEST_F(WindowLookTest, DateBoxShowsTheWholeChineseDateFocusedOrNot)
{
    auto* date = control<QDateEdit>("日期框");
    date->setDate(QDate(2026, 12, 19));
    auto* line = date->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("2026年12月19日"));
    const int room = line->width() - 4; // the line edit's own text margins
    // A date with two-digit month and day and several wide digits has to fit too, not just the one
    // on show.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(QStringLiteral("2088年12月28日")), room);
    date->setFocus();
    // With focus and the cursor at the end, a text wider than the box would scroll its start out
    // of view.
    QTest::keyClick(date, Qt::Key_End);
    EXPECT_EQ(line->text(), QStringLiteral("2026年12月19日"));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), room) << "focused, it does not scroll";
}

TEST_F(WindowLookTest, StatusColumnShowsThreeMarksAndCutTextsComeAsTooltips)
{
    // The compact window does not show the grid, so it is opened to full size before anything is
    // painted or measured.
    window.windowSetHeight(636);
    window.windowSetWidth(434);
    CustomerTable& t = console.table();
    t.gridSetRowCount(2);
    t.gridSetCell(1, CustomerColumn::Status, QStringLiteral(">>>"));
    t.gridSetCell(1, CustomerColumn::FollowUp, QStringLiteral("已联系，下周再打"));
    auto* grid = control<QTableView>("高级表格1");
    QCoreApplication::processEvents();
    // Trims a pixel on each side, so that grid lines do not count as dark columns.
    const QRect cell = grid->visualRect(t.index(0, 3)).adjusted(1, 1, -1, -1);
    const QImage painted = grid->viewport()->grab(cell).toImage();
    EXPECT_EQ(darkColumnRuns(painted), 3) << "\">>>\", not \">…\"";

    // Had the grid elided the follow-up note, it would paint the same as the
    // literal text "已联…".
    const QRect note = grid->visualRect(t.index(0, 2)).adjusted(1, 1, -1, -1);
    const QImage wholeNote = grid->viewport()->grab(note).toImage();
    t.gridSetCell(1, CustomerColumn::FollowUp, QStringLiteral("已联…"));
    QCoreApplication::processEvents();
    EXPECT_NE(grid->viewport()->grab(note).toImage(), wholeNote) << "the note shows as much as fits, unelided";

    GridTextTips tips(grid);
    // The cell holds the short "已联…" at this point, which fits its 50 pixels; the long note is put
    // back for the next check.
    EXPECT_EQ(tips.cellTip(note.center()), QString()) << "a text that fits has no tip";
    t.gridSetCell(1, CustomerColumn::FollowUp, QStringLiteral("已联系，下周再打"));
    EXPECT_EQ(tips.cellTip(note.center()), QStringLiteral("已联系，下周再打")) << "a cut cell gives its whole text";
    EXPECT_EQ(tips.cellTip(grid->visualRect(t.index(0, 1)).center()), QString()) << "an empty cell has no tip";

    const QRect header(grid->horizontalHeader()->sectionViewportPosition(3), 0, 30, 20);
    EXPECT_GE(darkColumnRuns(grid->horizontalHeader()->viewport()->grab(header.adjusted(1, 2, -1, -2)).toImage()),
              2)
        << "状态 shows as far as it fits, not as an elision mark";
    // 25 is the middle of the 50 pixel section, as 95 below is of the 190 pixel first one.
    const int followUp = grid->horizontalHeader()->sectionViewportPosition(2) + 25;
    EXPECT_EQ(tips.headerTip(QPoint(followUp, 10)), QStringLiteral("跟进记录")) << "cut in its 50 pixels";
    EXPECT_EQ(tips.headerTip(QPoint(95, 10)), QString()) << "名称 fits";
}

TEST_F(WindowLookTest, TabLeavesTheGridAndRunsThroughTheOutcomeButtons)
{
    window.windowSetHeight(636);
    window.windowSetWidth(434);
    console.table().gridSetRowCount(3);
    auto* grid = control<QTableView>("高级表格1");
    window.activateWindow();
    grid->setFocus();
    // QTableView by default moves to the next cell on Tab. Starting in the first of two customer
    // rows leaves it cells to go to, so focus on 快捷键1 means that Tab does leave the grid.
    grid->setCurrentIndex(console.table().index(0, 0));
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control("快捷键1"));
    for (int n = 2; n <= 9; ++n) {
        // Sent to whatever has the focus, so each step goes on from the last and a break in the
        // order shows at its button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control(("快捷键" + std::to_string(n)).c_str()));
    }
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control("批量_拨号"));
}

TEST_F(WindowLookTest, EveryControlHasAnAccessibleNameAndItsTemplateNameAsDescription)
{
    QStringList names;
    for (const char* n :
         {"标签1", "置顶取消", "标签2", "安全计时", "编辑框1", "拨号", "客户进入", "列表", "日期框", "导入表格",
          "导出", "编辑框2", "按钮1", "暂停_", "批量_拨号", "高级表格1", "快捷键1", "快捷键5", "快捷键9"}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control(n));
        ASSERT_NE(a, nullptr) << n;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << n;
        EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(n));
        names << a->text(QAccessible::Name);
    }
    const auto nameOf = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // Both buttons have the caption 拨号, so a listener needs different accessible names to tell
    // which is which.
    EXPECT_NE(nameOf(control("拨号")), nameOf(control("批量_拨号")));
    EXPECT_EQ(control<QPushButton>("批量_拨号")->text(), QStringLiteral("拨号")) << "the caption stays";
}

TEST_F(WindowLookTest, AssistiveToggleOfBatchModeGetsWhatAClickGets)
{
    auto* batch = control<QCheckBox>("列表");
    QAccessibleActionInterface* action = QAccessible::queryAccessibleInterface(batch)->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // No mouse event takes place here: a handler bound to mouse clicks alone would miss the toggle
    // and leave the window at its compact height of 179.
    action->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(batch->isChecked());
    EXPECT_EQ(window.windowGetSize().height(), 636);
    EXPECT_FALSE(control("拨号")->isEnabled()) << "batch mode takes the single dial away";

    auto* topmost = control<QCheckBox>("置顶取消");
    QAccessible::queryAccessibleInterface(topmost)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    // The box starts ticked, so one toggle clears it and the window must drop its topmost flag.
    EXPECT_FALSE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}
