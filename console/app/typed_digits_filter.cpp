/*
 * Drops a key press that would type anything but ASCII digits or "-", and hands other events on to
 * the base class.
 */
#include "console/app/typed_digits_filter.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace quorvel {

bool TypedDigitsFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !key->matches(QKeySequence::Paste)) {
            // One unwanted character drops the whole press: "1a" arriving in one event types
            // nothing.
            for (const QChar c : text)
                if (!(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char('-'))
                    return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel
