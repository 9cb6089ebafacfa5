#include "console/table/single_dial.h"

#include "console/app/console_view.h"
#include "console/phone/phone_link.h"
#include "console/table/safety_interval.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/interval_timer.h"

namespace quorvel {

SingleDial::SingleDial(ConsoleView& view, Clipboard& clipboard, PhoneLink& phoneLink, SafetyInterval& safety,
                       IntervalTimer& batchTimer, const int& dialHotkeyId, const int& pauseHotkeyId)
    : m_view(view),
      m_clipboard(clipboard),
      m_phoneLink(phoneLink),
      m_safety(safety),
      m_batchTimer(batchTimer),
      m_dialHotkeyId(dialHotkeyId),
      m_pauseHotkeyId(pauseHotkeyId)
{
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

void SingleDial::onHotkeyFeedback(int id, int /*unused*/)
{
    if (id == m_dialHotkeyId)
        dialFromClipboard();
    else if (id == m_pauseHotkeyId)
        m_batchTimer.timerSetInterval(0);
}

} // namespace quorvel
