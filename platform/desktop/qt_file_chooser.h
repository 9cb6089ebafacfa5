#pragma once

#include "platform/desktop/file_chooser.h"

class QWidget;

namespace quorvel {

// Qt's own file dialog, the same on every desktop, so that the existence
// check, the overwrite question and the default suffix behave alike
// everywhere. It runs through exec(), modal to the owner window: the nested
// loop keeps timers, sockets and hot keys going while the operator browses,
// and the caller gets its answer from the same call.
class QtFileChooser final : public FileChooser {
public:
    explicit QtFileChooser(QWidget* owner) : m_owner(owner) {}
    std::optional<QString> chooseFile(const Request& request) override;

private:
    QWidget* m_owner;
};

} // namespace quorvel
