#pragma once

#include <QObject>

namespace quorvel {

// Of the characters typed, only digits and "-" reach the box; control keys
// (Backspace, the arrows, Ctrl+V) pass, so pasted text is not filtered.
class TypedDigitsFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quorvel
