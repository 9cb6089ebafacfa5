#pragma once

#include "platform/desktop/file_chooser.h"

class QWidget;

namespace quorvel {

// Qt's own file dialog (the same on every desktop, so the options below hold
// everywhere). It runs modally through exec(): the nested loop keeps timers,
// sockets and hot keys going while the operator browses, and the caller gets
// its answer in the same call, as it did from the system dialog.
class QtFileChooser final : public FileChooser {
public:
    explicit QtFileChooser(QWidget* owner) : m_owner(owner) {}
    std::optional<QString> chooseFile(const Request& request) override;

private:
    QWidget* m_owner;
};

} // namespace quorvel
