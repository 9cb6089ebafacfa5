#include "console/app/event_bindings.h"

#include "console/app/console.h"
#include "console/app/main_window.h"

#include <QAbstractButton>
#include <QCheckBox>

namespace quorvel {

void bindEvents(MainWindow& window, Console& console)
{
    QObject::connect(window.button(ButtonId::Import), &QAbstractButton::clicked, &console,
                     [&console] { console.onImportClicked(); });
    QObject::connect(window.button(ButtonId::Export), &QAbstractButton::clicked, &console,
                     [&console] { console.onExportClicked(); });

    // A check box's handlers run on toggled, which comes after the box has
    // changed its tick, so they read the new state. It is raised by a click,
    // by the space bar and by assistive technology's Toggle action alike
    // (the last raises no clicked); the console itself never sets the boxes.
    QObject::connect(window.checkBox(CheckBoxId::Topmost), &QCheckBox::toggled, &console,
                     [&console] { console.onTopmostToggled(); });

    const auto onClick = [&window, &console](ButtonId id, auto handler) {
        QObject::connect(window.button(id), &QAbstractButton::clicked, &console, handler);
    };
    SingleDial& single = console.singleDial();
    CustomerTableEditor& editor = console.tableEditor();
    BatchDialer& batch = console.batchDialer();
    onClick(ButtonId::Dial, [&single] { single.dialFromClipboard(); });
    onClick(ButtonId::Generate, [&editor] { editor.onGenerateClicked(); });
    // 快捷键n reaches onOutcomeKeynClicked.
    using OutcomeHandler = void (CustomerTableEditor::*)();
    static constexpr OutcomeHandler kOutcomeHandlers[] = {
        &CustomerTableEditor::onOutcomeKey1Clicked, &CustomerTableEditor::onOutcomeKey2Clicked,
        &CustomerTableEditor::onOutcomeKey3Clicked, &CustomerTableEditor::onOutcomeKey4Clicked,
        &CustomerTableEditor::onOutcomeKey5Clicked, &CustomerTableEditor::onOutcomeKey6Clicked,
        &CustomerTableEditor::onOutcomeKey7Clicked, &CustomerTableEditor::onOutcomeKey8Clicked,
        &CustomerTableEditor::onOutcomeKey9Clicked,
    };
    for (int n = 1; n <= 9; ++n)
        onClick(outcomeButton(n), [&editor, handler = kOutcomeHandlers[n - 1]] { (editor.*handler)(); });
    onClick(ButtonId::BatchDial, [&batch] { batch.batchDialStep(); });
    onClick(ButtonId::Pause, [&batch] { batch.pauseBatch(); });
    QObject::connect(window.checkBox(CheckBoxId::BatchMode), &QCheckBox::toggled, &console,
                     [&batch] { batch.onBatchModeToggled(); });
}

} // namespace quorvel
