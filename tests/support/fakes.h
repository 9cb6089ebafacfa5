#pragma once

// Small stand-ins for what needs a person or the wall clock, shared by the
// core tests. Everything else in the tests is real.

#include "console/view/console_view.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/hotkeys.h"
#include "platform/desktop/message_boxes.h"
#include "platform/event/precise_delay.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::test {

// A clock the test sets, moves back and steps second by second.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0))) : m_now(start) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& t) { m_now = t; }
    void advance(int seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

// Records every box; the test closes them (running what follows OK).
class FakeMessageBoxes final : public MessageBoxes {
public:
    struct Box {
        QString text;
        QString title;
        Icon icon;
        std::function<void()> onClosed;
    };

    void show(const QString& text, const QString& title, Icon icon, std::function<void()> onClosed) override
    {
        boxes.append({text, title, icon, std::move(onClosed)});
    }
    // Presses OK on the oldest open box.
    void closeOldest()
    {
        if (boxes.isEmpty())
            return;
        Box box = boxes.takeFirst();
        if (box.onClosed)
            box.onClosed();
    }

    QList<Box> boxes;
};

class FakeClipboard final : public Clipboard {
public:
    QString text() const override { return content; }
    QString content;
};

// Hot keys that grant every registration (or refuse chosen ones) and let
// the test press them.
class FakeHotkeys final : public Hotkeys {
public:
    int hotkeyRegister(Qt::KeyboardModifiers modifiers, Qt::Key key) override
    {
        const int id = m_nextId++;
        if (refuse.contains(key))
            return 0;
        registered.insert(id, {modifiers, key});
        return id;
    }
    void press(int id) { emit pressed(id); }

    QList<Qt::Key> refuse; // keys to refuse
    QMap<int, QPair<Qt::KeyboardModifiers, Qt::Key>> registered;

private:
    int m_nextId = kFirstId;
};

// The file dialog without a person: the test scripts the operator's answers.
class FakeFileChooser final : public FileChooser {
public:
    std::optional<QString> chooseFile(const Request& request) override
    {
        requests.append(request);
        if (whileOpen)
            whileOpen();
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
    // The operator picks `path` in the next dialog.
    void willChoose(const QString& path) { answers.append(path); }
    void willCancel() { answers.append(std::nullopt); }

    QList<std::optional<QString>> answers; // none left: cancel
    QList<Request> requests;
    std::function<void()> whileOpen;
};

// The desktop opener without a desktop: the test sees what was opened.
class FakeDesktopOpener final : public DesktopOpener {
public:
    void openFile(const QString& path) override { opened.append(path); }
    QStringList opened;
};

// The window as plain state.
class FakeConsoleView final : public ConsoleView {
public:
    void labelSetCaption(LabelId l, const QString& t) override { labels[l] = t; }
    QString labelGetCaption(LabelId l) const { return labels.value(l); }
    void labelSetTextColour(LabelId l, Rgb c) override { labelColours[l] = c; }
    void editSetText(EditId e, const QString& t) override { edits[e] = t; }
    QString editGetText(EditId e) const override { return edits.value(e); }
    bool checkBoxIsChecked(CheckBoxId b) const override { return checks.value(b); }
    QString buttonGetCaption(ButtonId b) const override { return captions.value(b); }
    void buttonSetEnabled(ButtonId b, bool on) override { enabled[b] = on; }
    QDate datePickerGetDate() const override { return date; }
    QSize windowGetSize() const { return size; }
    void windowSetHeight(int px) override { size.setHeight(px); }
    void windowSetWidth(int px) override { size.setWidth(px); }
    void windowSetTopmost(bool on) override { topmost = on; }
    void gridSetColumnWidth(int c, int px) override { columnWidths[c] = px; }
    void gridSetWidth(int px) override { gridWidth = px; }
    int gridGetWidth() const { return gridWidth; }
    void gridSelectRow(int row) override { selectedRow = row; }

    QMap<LabelId, QString> labels;
    QMap<LabelId, Rgb> labelColours;
    QMap<EditId, QString> edits{{EditId::Number, QStringLiteral("复制号码后点拨号")},
                                {EditId::RowCount, QStringLiteral("20")}};
    QMap<CheckBoxId, bool> checks{{CheckBoxId::Topmost, true}, {CheckBoxId::BatchMode, false}};
    QMap<ButtonId, QString> captions{
        {ButtonId::Outcome1, QStringLiteral("不需要")}, {ButtonId::Outcome2, QStringLiteral("占线")},
        {ButtonId::Outcome3, QStringLiteral("未接听")}, {ButtonId::Outcome4, QStringLiteral("停机")},
        {ButtonId::Outcome5, QStringLiteral("非本人")}, {ButtonId::Outcome6, QStringLiteral("人在忙")},
        {ButtonId::Outcome7, QStringLiteral("其他")},   {ButtonId::Outcome8, QStringLiteral("空号")},
        {ButtonId::Outcome9, QStringLiteral("关机")}};
    QMap<ButtonId, bool> enabled;
    QDate date{2019, 10, 8};
    QSize size{434, 636};
    bool topmost = true;
    QMap<int, int> columnWidths;
    int gridWidth = 424;
    int selectedRow = -1;
};

// The fakes a Console needs, in one place.
struct FakeServices {
    ManualClock clock;
    FakeHotkeys hotkeys;
    FakeClipboard clipboard;
    FakeMessageBoxes boxes;
    FakeFileChooser chooser;
    FakeDesktopOpener opener;
};

// The closing pauses of the import and the export, over at once unless the
// test asks for the real wait. The test sees how many there were and how
// long they last, and may act inside each, as the operator can during the
// real ones.
class FakePause {
public:
    ResponsiveWait wait()
    {
        return [this](std::chrono::milliseconds time) {
            ++count;
            total += time;
            if (during)
                during();
            if (real)
                waitResponsively(time);
        };
    }

    int count = 0;
    std::chrono::milliseconds total{0};
    std::function<void()> during;
    bool real = false;
};

} // namespace quorvel::test
