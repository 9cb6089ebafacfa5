#pragma once

#include "platform/desktop/message_boxes.h"

#include <QList>

namespace quorvel {

// Records the boxes shown; none of them is ever closed.
class FakeMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString text;
        QString title;
    };

    void show(const QString& text, const QString& title, Icon, std::function<void()>) override
    {
        m_shown.append({text, title});
    }

    const QList<Shown>& shown() const { return m_shown; }

private:
    QList<Shown> m_shown;
};

} // namespace quorvel
