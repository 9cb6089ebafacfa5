#pragma once

// The file dialog and the desktop opener, without a person and without a
// desktop: the test scripts the operator's answers and sees what was opened.

#include "platform/desktop/desktop_opener.h"
#include "platform/desktop/file_chooser.h"
#include "platform/event/precise_delay.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::test {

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

class FakeDesktopOpener final : public DesktopOpener {
public:
    void openFile(const QString& path) override { opened.append(path); }
    QStringList opened;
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
