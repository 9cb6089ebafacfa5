#include "console/app/event_bindings.h"

#include "console/app/console.h"
#include "console/app/main_window.h"

#include <QCheckBox>

namespace quorvel {

void bindEvents(MainWindow& window, Console& console)
{
    // A check box's click arrives after it has toggled, so handlers read the new state.
    QObject::connect(window.checkBox(CheckBoxId::Topmost), &QCheckBox::clicked, &console,
                     [&console] { console.onTopmostToggled(); });
}

} // namespace quorvel
