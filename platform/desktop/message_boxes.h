#pragma once

#include <QString>

#include <functional>

namespace quorvel {

// Message boxes are modal to the main window but never block the caller:
// show() returns at once, the handler ends, and later ticks, hot keys and
// phone messages go on being handled while the box is open. Whatever must
// follow the operator's OK goes in `onClosed`.
class MessageBoxes {
public:
    enum class Icon { None, Information, Warning };

    virtual ~MessageBoxes() = default;
    virtual void show(const QString& text, const QString& title, Icon icon = Icon::None,
                      std::function<void()> onClosed = {}) = 0;
};

} // namespace quorvel
