#pragma once

// The file dialog and the desktop opener, without a person and without a
// desktop: the test scripts the operator's answers and sees what was opened.

#include "platform/desktop/desktop_opener.h"
#include "platform/desktop/file_chooser.h"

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

} // namespace quorvel::test
