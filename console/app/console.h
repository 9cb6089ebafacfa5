#pragma once

#include "console/phone/call_stats.h"
#include "console/phone/phone_link.h"
#include "console/phone/phone_message_dispatcher.h"
#include "console/table/batch_dialer.h"
#include "console/table/customer_table.h"
#include "console/table/customer_table_editor.h"
#include "console/table/safety_interval.h"
#include "console/table/single_dial.h"
#include "platform/desktop/interval_timer.h"
#include "platform/event/precise_delay.h"
#include "platform/net/tcp_server_control.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quorvel {

class Clipboard;
class Clock;
class ConsoleView;
class DesktopOpener;
class FileChooser;
class Hotkeys;
class MessageBoxes;
class WorkbookTransfer;

// What the console takes from the desktop, behind interfaces that tests fake.
struct ConsoleServices {
    Clock& clock;
    Hotkeys& hotkeys;
    Clipboard& clipboard;
    MessageBoxes& boxes;
    // The workbook file dialog and the opener of saved workbooks. A console
    // given neither leaves the import and export buttons without effect.
    FileChooser* fileChooser = nullptr;
    DesktopOpener* desktopOpener = nullptr;
    // The wait of the import's and the export's closing pauses.
    ResponsiveWait workbookPause = waitResponsively;
};

// The console: owns every part of its behaviour and wires them. The window
// binds its control events to the handlers below.
class Console : public QObject {
    Q_OBJECT
public:
    Console(ConsoleView& view, ConsoleServices services, QObject* parent = nullptr);
    ~Console() override;

    // As the controls come into being: the server starts listening and the
    // safety timer ticking. Their events reach the handlers only once the
    // event loop runs, after onMainWindowCreated. A port that cannot be
    // bound is not reported: the console runs without phones.
    void startControls(quint16 port = PhoneLink::kPort);

    void onMainWindowCreated();
    void onTopmostToggled();
    void onImportClicked(); // 导入表格
    void onExportClicked(); // 导出

    CustomerTable& table() { return m_table; }
    TcpServerControl& server() { return m_server; }
    PhoneLink& phoneLink() { return m_phoneLink; }
    IntervalTimer& safetyTimer() { return m_safetyTimer; }
    IntervalTimer& batchTimer() { return m_batchTimer; }
    WorkbookTransfer* workbook() { return m_workbook.get(); }

    const QString& localIp() const { return m_localIp; }
    int dialHotkeyId() const { return m_dialHotkeyId; }
    int pauseHotkeyId() const { return m_pauseHotkeyId; }

    Hotkeys& hotkeys() { return m_services.hotkeys; }
    SafetyInterval& safetyInterval() { return m_safety; }
    SingleDial& singleDial() { return m_singleDial; }
    CustomerTableEditor& tableEditor() { return m_tableEditor; }
    BatchDialer& batchDialer() { return m_batchDialer; }
    CallStats& callStats() { return m_callStats; }
    PhoneMessageDispatcher& messageDispatcher() { return m_dispatcher; }

private:
    ConsoleView& m_view;
    ConsoleServices m_services;

    CustomerTable m_table;
    TcpServerControl m_server;
    PhoneLink m_phoneLink;
    IntervalTimer m_safetyTimer; // 时钟1
    IntervalTimer m_batchTimer;  // 时钟2
    std::unique_ptr<WorkbookTransfer> m_workbook;

    QString m_localIp;
    int m_dialHotkeyId = 0;
    int m_pauseHotkeyId = 0;

    SafetyInterval m_safety;
    BatchDialer m_batchDialer;
    CustomerTableEditor m_tableEditor;
    SingleDial m_singleDial;
    CallStats m_callStats;
    PhoneMessageDispatcher m_dispatcher;
};

} // namespace quorvel
