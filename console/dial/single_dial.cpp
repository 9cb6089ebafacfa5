#include "console/dial/single_dial.h"

#include "console/dial/safety_interval.h"
#include "console/phone/phone_link.h"
#include "console/view/console_view.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/hotkeys.h"

namespace quorvel {

SingleDial::SingleDial(ConsoleView& view, Clipboard& clipboard, PhoneLink& phoneLink, SafetyInterval& safety,
                       Hotkeys& hotkeys, std::function<void()> pauseBatch)
    : m_view(view),
      m_clipboard(clipboard),
      m_phoneLink(phoneLink),
      m_safety(safety),
      m_hotkeys(hotkeys),
      m_pauseBatch(std::move(pauseBatch))
{
}

void SingleDial::registerHotkeys()
{
    m_dialHotkeyId = m_hotkeys.hotkeyRegister(Qt::ControlModifier, Qt::Key_F11);
    m_pauseHotkeyId = m_hotkeys.hotkeyRegister(Qt::ControlModifier, Qt::Key_F12);
}

void SingleDial::dialFromClipboard()
{
    // The box shows what was on the clipboard even when no dial follows.
    m_view.editSetText(EditId::Number, m_clipboard.text());
    // A refused dial leaves lastDialTime alone, so it does not lengthen the wait.
    if (!m_phoneLink.hasPhone())
        return;
    if (m_view.editGetText(EditId::Number).isEmpty())
        return;
    if (!m_safety.isSafeToDial())
        return;
    // Set before the send: a failed send makes the next dial wait as well.
    m_safety.markDialledNow();
    m_phoneLink.sendDialCommand();
}

void SingleDial::onHotkeyFeedback(int id)
{
    // A refused key has the id 0, which no press carries.
    if (id == m_dialHotkeyId)
        dialFromClipboard();
    else if (id == m_pauseHotkeyId)
        m_pauseBatch();
}

} // namespace quorvel
