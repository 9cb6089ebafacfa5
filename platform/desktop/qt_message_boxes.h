#pragma once

#include "platform/desktop/message_boxes.h"

class QWidget;

namespace quorvel {

// Boxes modal to the owner window, opened without a nested event loop.
class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* owner) : m_owner(owner) {}
    void show(const QString& text, const QString& title, Icon icon, std::function<void()> onClosed) override;

private:
    QWidget* m_owner;
};

} // namespace quorvel
