#pragma once

// Drives the real quorvel program from outside, as a user's desktop would:
// starts it, finds its window on the X server, closes it by the window
// manager's protocol.

#include <QProcess>
#include <QRect>
#include <QString>

namespace quorvel::e2e {

class ConsoleProcess {
public:
    ConsoleProcess();
    ~ConsoleProcess();

    // Starts build/app/quorvel and waits until its window is mapped.
    bool start(const QStringList& extraEnvironment = {});
    // The X window id of the top-level window titled "Quorvel", 0 if none.
    quint32 windowId() const { return m_window; }
    // The window's outer position and client size as the X server has them.
    QRect geometry() const;
    // Asks the window to close (WM_DELETE_WINDOW), as the close box does.
    void requestClose() const;
    // Waits for the process to end; its exit code, or -1 on a crash or time-out.
    int waitForExit(int timeoutMs = 10000);
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    quint32 m_window = 0;
};

// Runs a command to its end and gives its standard output.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr);

} // namespace quorvel::e2e
