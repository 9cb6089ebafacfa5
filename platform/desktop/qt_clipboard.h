/*
 * Implements the clipboard interface on top of Qt's application clipboard.
 */
#pragma once

#include "platform/desktop/clipboard.h"

namespace quorvel {

class QtClipboard final : public Clipboard {
public:
    QString text() const override;
};

} // namespace quorvel
