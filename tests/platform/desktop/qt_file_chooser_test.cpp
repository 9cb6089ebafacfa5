// The workbook file dialog as the operator meets it: Qt's dialog, driven
// through its widgets.
#include "platform/desktop/qt_file_chooser.h"

#include "console/workbook/workbook_file_dialog.h"
#include "tests/support/event_loop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quorvel {
namespace {

// Runs `action` once a modal widget of type T is on top. Each call watches
// with a timer of its own, so a step can wait for a box that the previous
// step opens and blocks in.
template <typename T>
void whenModal(std::function<void(T*)> action)
{
    // chooseFile blocks in the dialog's own event loop, and this timer fires inside that loop.
    // whenModal must therefore be called before the call that opens the dialog.
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, action = std::move(action)] {
        auto* top = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!top || !top->isVisible())
            return;
        // The action may run event loops itself, through pump() or a message box. A timer still
        // running would fire again there and start the action a second time. deleteLater is used
        // because this code runs inside the timer's own signal.
        watch->stop();
        watch->deleteLater();
        action(top);
    });
    watch->start(20);
}

QLineEdit* nameEdit(QFileDialog* dialog)
{
    // The name is the one Qt's widget dialog gives its file name field; a native dialog has no
    // such child, and this would return null.
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The dialog lists a folder's files from a thread of its own; what it shows
// and which buttons it enables follow once the listing is in.
void waitForListing(QFileDialog* dialog, int files)
{
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    // The count is of files the filter lets through, not of files in the folder: the filter test
    // makes four files and waits for two.
    ASSERT_TRUE(test::waitUntil([&] { return list->model()->rowCount(list->rootIndex()) >= files; }));
    test::pump(100);
}

// The Open or Save button, as the operator presses it.
void pressAccept(QFileDialog* dialog)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            ASSERT_TRUE(button->isEnabled());
            // The click can open a message box and block until it is answered, and it can close
            // the dialog. Whoever expects a box must set its whenModal first, and nothing here
            // touches the buttons afterwards.
            button->click();
            return;
        }
    }
    FAIL() << "no accept button";
}

void touch(const QString& path)
{
    // Opening for writing creates an empty file and would empty one that exists; the destructor
    // closes it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class QtFileChooserTest : public ::testing::Test {
protected:
    FileChooser::Request request(FileChooser::Mode mode, const QString& fileName = {}) const
    {
        // Filter and extension come from the workbook dialog's own functions, so these tests
        // follow the console's settings, not copies of them.
        return {mode, fileName, WorkbookFileDialog::filterText(), WorkbookFileDialog::defaultExtension()};
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QtFileChooser chooser{nullptr};
};

TEST_F(QtFileChooserTest, TheOneFilterEntryShowsBothFormats)
{
    for (const char* name : {"a.xls", "b.xlsx", "c.txt", "d.csv"})
        touch(path(QString::fromUtf8(name)));
    QStringList shown;
    QStringList filters;
    // This body runs during chooseFile below and leaves its findings in locals, which are still
    // alive because chooseFile has not returned yet. The checks follow once the dialog is closed.
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        filters.append(dialog->selectedNameFilter());
        waitForListing(dialog, 2);
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
            shown.append(list->model()->index(r, 0, list->rootIndex()).data().toString());
        dialog->reject();
    });
    EXPECT_EQ(chooser.chooseFile(request(FileChooser::Mode::Open, path(QStringLiteral("a.xls")))), std::nullopt);
    // One entry from the list of filters plus the selected one makes two equal strings; a second
    // filter entry would make three.
    EXPECT_EQ(filters, QStringList(2, QStringLiteral("Excel 工作簿 (*.xls *.xlsx)")));
    // Sorted so that the check does not depend on the order in which the dialog lists files.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("a.xls"), QStringLiteral("b.xlsx")}));
}

// The accept button, Open or Save.
QAbstractButton* acceptButton(QFileDialog* dialog)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : buttons ? buttons->buttons() : QList<QAbstractButton*>()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button;
    }
    return nullptr;
}

TEST_F(QtFileChooserTest, OpenStartsFromTheLastFileAndTakesOnlyAnExistingOne)
{
    const QString last = path(QStringLiteral("客户.xls"));
    touch(last);
    touch(path(QStringLiteral("名单.xlsx")));
    QString startName;
    bool missingRefused = false;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        // Read before the field is overwritten below, since this is the name the dialog itself put
        // there.
        startName = nameEdit(dialog)->text();
        waitForListing(dialog, 2);
        nameEdit(dialog)->setText(QStringLiteral("missing.xls"));
        // The button's state follows the typed name through the event loop, so give it a moment
        // before looking.
        test::pump(50);
        missingRefused = !acceptButton(dialog)->isEnabled();
        nameEdit(dialog)->setText(QStringLiteral("名单.xlsx"));
        pressAccept(dialog);
    });
    const QString cwd = QDir::currentPath();
    EXPECT_EQ(chooser.chooseFile(request(FileChooser::Mode::Open, last)),
              std::optional<QString>(path(QStringLiteral("名单.xlsx"))));
    EXPECT_EQ(startName, QStringLiteral("客户.xls"));
    EXPECT_TRUE(missingRefused) << "a file that is not there cannot be opened";
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST_F(QtFileChooserTest, SaveAppendsTheDefaultExtension)
{
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        // The request carries no file name and so no folder; the dialog is pointed at the
        // temporary folder by hand. The bare name typed next must come back as 名单.xls.
        dialog->setDirectory(dir.path());
        nameEdit(dialog)->setText(QStringLiteral("名单"));
        pressAccept(dialog);
    });
    EXPECT_EQ(chooser.chooseFile(request(FileChooser::Mode::Save)),
              std::optional<QString>(path(QStringLiteral("名单.xls"))));
}

TEST_F(QtFileChooserTest, SaveOverAnExistingFileOnlyOnceTheOperatorAgrees)
{
    const QString existing = path(QStringLiteral("old.xls"));
    touch(existing);
    QString question;
    bool stayedOpen = false;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        // Set before the click, because pressAccept does not return until the overwrite question
        // is answered. The first answer is No, which must leave the dialog open; the second press
        // is answered with Yes and ends it.
        whenModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        });
        pressAccept(dialog);
        // pressAccept has returned, so the question is already closed, and a visible dialog here
        // means that No did not end the choice.
        stayedOpen = dialog->isVisible();
        whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        pressAccept(dialog);
    });
    EXPECT_EQ(chooser.chooseFile(request(FileChooser::Mode::Save, existing)), std::optional<QString>(existing));
    EXPECT_TRUE(question.contains(QStringLiteral("old.xls"))) << question.toStdString();
    EXPECT_TRUE(stayedOpen);
}

TEST_F(QtFileChooserTest, SaveIntoAFolderThatDoesNotExistIsRefused)
{
    QString refusal;
    int shown = 0;
    // A named std::function, so that the body can register itself again for the dialog's second
    // showing. The first pass types a path in a missing folder and presses Save; the second
    // cancels, which lets chooseFile return.
    std::function<void(QFileDialog*)> step = [&](QFileDialog* dialog) {
        if (++shown == 1) {
            nameEdit(dialog)->setText(path(QStringLiteral("nowhere/out.xls")));
            whenModal<QMessageBox>([&](QMessageBox* box) {
                refusal = box->text();
                box->accept();
                // Registered after the box is accepted, so the second pass starts when a file
                // dialog is on top again. whenModal takes a copy of step, but the captured locals
                // are shared, so the count goes on from 1 to 2.
                whenModal<QFileDialog>(step);
            });
            pressAccept(dialog);
        } else {
            dialog->reject();
        }
    };
    whenModal<QFileDialog>(step);
    EXPECT_EQ(chooser.chooseFile(request(FileChooser::Mode::Save)), std::nullopt);
    EXPECT_EQ(shown, 2) << "the dialog comes back after the refusal";
    EXPECT_TRUE(refusal.contains(QStringLiteral("nowhere"))) << refusal.toStdString();
    // The refusal must not leave the folder behind as a side effect.
    EXPECT_FALSE(QDir(path(QStringLiteral("nowhere"))).exists());
}

TEST_F(QtFileChooserTest, TimersRunAndTheCurrentFolderStaysWhileTheDialogIsOpen)
{
    QTemporaryDir elsewhere;
    const QString cwd = QDir::currentPath();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    ticker.start(20);
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        // Browsing elsewhere in the dialog must not move the process's current folder, on which
        // relative paths depend.
        dialog->setDirectory(elsewhere.path());
        QPointer<QFileDialog> open(dialog);
        // The dialog is left open for 300 ms, room for about 15 ticks of 20 ms; the check asks for
        // 8, to allow for a slow machine. The QPointer turns null if the dialog is destroyed
        // before the shot.
        QTimer::singleShot(300, dialog, [open] {
            if (open)
                open->reject();
        });
    });
    EXPECT_EQ(chooser.chooseFile(request(FileChooser::Mode::Save)), std::nullopt);
    EXPECT_GE(ticks, 8);
    EXPECT_EQ(QDir::currentPath(), cwd);
}

} // namespace
} // namespace quorvel
