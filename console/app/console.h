#pragma once

#include "console/dial/safety_interval.h"
#include "console/dial/single_dial.h"
#include "console/phone/call_stats.h"
#include "console/phone/phone_link.h"
#include "console/phone/phone_message_dispatcher.h"
#include "console/table/batch_dialer.h"
#include "console/table/customer_table.h"
#include "console/table/customer_table_editor.h"
#include "console/workbook/workbook_transfer.h"
#include "platform/desktop/interval_timer.h"
#include "platform/event/precise_delay.h"
#include "platform/net/tcp_server_control.h"

#include <QObject>
#include <QString>

namespace quorvel {

class Clipboard;
class Clock;
class ConsoleView;
class DesktopOpener;
class FileChooser;
class Hotkeys;
class MessageBoxes;

// What the console takes from the desktop, behind interfaces that tests fake.
struct ConsoleServices {
    Clock& clock;
    Hotkeys& hotkeys;
    Clipboard& clipboard;
    MessageBoxes& boxes;
    // The workbook file dialog and the opener of saved workbooks.
    FileChooser& fileChooser;
    DesktopOpener& desktopOpener;
    // The wait of the import's and the export's closing pauses.
    ResponsiveWait workbookPause = waitResponsively;
};

// The console: owns every part of its behaviour and wires every event that
// comes from no widget. The window binds its control events to the handlers
// of the parts.
class Console : public QObject {
    Q_OBJECT
public:
    Console(ConsoleView& view, ConsoleServices services, QObject* parent = nullptr);
    ~Console() override;

    // Starts the console as the program starts it, in this order: the server
    // listens on `port` and the safety timer ticks, as the controls come into
    // being; the server's three events, the two timers and the hot keys are
    // bound to their handlers; then onMainWindowCreated runs. None of these
    // events is handled before the event loop runs. A port that cannot be
    // bound is not reported: the console runs without phones.
    void start(quint16 port = PhoneLink::kPort);

    void onMainWindowCreated();
    void onTopmostToggled();
    void onImportClicked(); // 导入表格
    void onExportClicked(); // 导出

    // The parts whose handlers the window's controls reach.
    CustomerTable& table() { return m_table; }
    SingleDial& singleDial() { return m_singleDial; }
    CustomerTableEditor& tableEditor() { return m_tableEditor; }
    BatchDialer& batchDialer() { return m_batchDialer; }

    // The parts that tests drive and read back: the server's port, the phone
    // list, the batch state, the time of the last dial, the workbook dialog,
    // the queue of phone messages and the counters.
    TcpServerControl& server() { return m_server; }
    PhoneLink& phoneLink() { return m_phoneLink; }
    IntervalTimer& batchTimer() { return m_batchTimer; }
    SafetyInterval& safetyInterval() { return m_safety; }
    WorkbookTransfer& workbook() { return m_workbook; }
    const PhoneMessageDispatcher& messageDispatcher() const { return m_dispatcher; }
    const CallStats& callStats() const { return m_callStats; }

private:
    void wireConsoleEvents();

    ConsoleView& m_view;
    ConsoleServices m_services;

    CustomerTable m_table;
    TcpServerControl m_server;
    PhoneLink m_phoneLink;
    IntervalTimer m_safetyTimer; // 时钟1
    IntervalTimer m_batchTimer;  // 时钟2
    WorkbookTransfer m_workbook;

    QString m_localIp;

    SafetyInterval m_safety;
    BatchDialer m_batchDialer;
    CustomerTableEditor m_tableEditor;
    SingleDial m_singleDial;
    CallStats m_callStats;
    PhoneMessageDispatcher m_dispatcher;
};

} // namespace quorvel
