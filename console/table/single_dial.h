#pragma once

namespace quorvel {

class Clipboard;
class ConsoleView;
class IntervalTimer;
class PhoneLink;
class SafetyInterval;

// The single dial: the clipboard's text to the last phone, under the safety
// interval; and the dispatch of the two system-wide hot keys.
class SingleDial {
public:
    // The hot-key ids are read at each press: they are set only once the
    // window has been created, after this object.
    SingleDial(ConsoleView& view, Clipboard& clipboard, PhoneLink& phoneLink, SafetyInterval& safety,
               IntervalTimer& batchTimer, const int& dialHotkeyId, const int& pauseHotkeyId);

    void dialFromClipboard();
    // Ctrl+F11 dials, Ctrl+F12 stops a running batch, other ids do nothing.
    void onHotkeyFeedback(int id, int unused);

private:
    ConsoleView& m_view;
    Clipboard& m_clipboard;
    PhoneLink& m_phoneLink;
    SafetyInterval& m_safety;
    IntervalTimer& m_batchTimer;
    const int& m_dialHotkeyId;
    const int& m_pauseHotkeyId;
};

} // namespace quorvel
