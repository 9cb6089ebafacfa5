#include "console/app/event_bindings.h"

#include "console/app/console.h"
#include "console/app/main_window.h"

#include <QCheckBox>
#include <QPushButton>

namespace quorvel {

void bindEvents(MainWindow& window, Console& console)
{
    QObject::connect(window.button(ButtonId::Import), &QAbstractButton::clicked, &console,
                     [&console] { console.onImportClicked(); });
    QObject::connect(window.button(ButtonId::Export), &QAbstractButton::clicked, &console,
                     [&console] { console.onExportClicked(); });

    // A check box's click arrives after it has toggled, so handlers read the new state.
    QObject::connect(window.checkBox(CheckBoxId::Topmost), &QCheckBox::clicked, &console,
                     [&console] { console.onTopmostToggled(); });
}

} // namespace quorvel
