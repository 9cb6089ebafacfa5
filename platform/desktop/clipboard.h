#pragma once

#include <QString>

namespace quorvel {

// The system clipboard's plain text, as Unicode; "" when it holds no text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
};

} // namespace quorvel
