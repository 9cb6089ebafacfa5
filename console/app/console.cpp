#include "console/app/console.h"

#include "console/app/console_view.h"
#include "console/workbook/workbook_transfer.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/hotkeys.h"
#include "platform/net/local_addresses.h"

namespace quorvel {

Console::Console(ConsoleView& view, ConsoleServices services, QObject* parent)
    : QObject(parent),
      m_view(view),
      m_services(services),
      m_phoneLink(m_server, view),
      m_safety(m_services.clock, view),
      m_batchDialer(m_table, view, m_services.boxes, m_phoneLink, m_safety, m_batchTimer),
      m_tableEditor(m_table, view, m_services.boxes, m_batchDialer),
      m_singleDial(view, m_services.clipboard, m_phoneLink, m_safety, m_batchTimer, m_dialHotkeyId, m_pauseHotkeyId),
      m_callStats([&view] { return view.datePickerGetDate(); }, m_services.boxes),
      m_dispatcher(m_callStats, [this] { m_batchDialer.onPhoneResumed(); })
{
    m_safetyTimer.setObjectName(QStringLiteral("时钟1"));
    m_batchTimer.setObjectName(QStringLiteral("时钟2"));
    m_server.setObjectName(QStringLiteral("服务器1"));
    connect(&m_server, &TcpServerControl::clientEntered, this, [this] { m_phoneLink.onPhoneConnected(); });
    connect(&m_server, &TcpServerControl::clientLeft, this, [this] { m_phoneLink.onPhoneDisconnected(); });
    connect(&m_server, &TcpServerControl::dataArrived, this, [this] { m_dispatcher.onPhoneData(m_server.serverGetData()); });
    if (m_services.fileChooser && m_services.desktopOpener)
        m_workbook = std::make_unique<WorkbookTransfer>(view, m_table, m_services.boxes, *m_services.fileChooser,
                                                        *m_services.desktopOpener, m_services.workbookPause);
}

Console::~Console() = default;

void Console::startControls(quint16 port)
{
    m_server.listen(port);
    m_safetyTimer.timerSetInterval(BatchDialer::kBatchTickMs);
}

void Console::onMainWindowCreated()
{
    const QStringList addresses = netGetLocalIps();
    m_localIp = addresses.value(0);
    m_view.labelSetCaption(LabelId::LocalAddress,
                           m_localIp.isEmpty() ? QStringLiteral("手机输入IP:（本机没有网络地址）")
                                               : QStringLiteral("手机输入IP:") + m_localIp);
    m_dialHotkeyId = m_services.hotkeys.hotkeyRegister(Hotkeys::kCtrl, Hotkeys::kVkF11);
    m_pauseHotkeyId = m_services.hotkeys.hotkeyRegister(Hotkeys::kCtrl, Hotkeys::kVkF12);
    m_safety.resetAtStart();
    m_view.windowSetHeight(179);
    m_view.windowSetWidth(250);
    const int widths[kCustomerColumnCount] = {190, 130, 50, 30};
    for (int c = 0; c < kCustomerColumnCount; ++c)
        m_view.gridSetColumnWidth(c, widths[c]);
    const QStringList headers = kColumnHeaderTexts();
    for (int c = 0; c < kCustomerColumnCount; ++c)
        m_table.gridSetCell(0, c, headers[c]);
    m_table.gridSetAlignment(0, 0, m_table.gridGetRowCount() - 1, 1, CustomerTable::Alignment::Centre);
    m_batchDialer.setPhoneReady(1);
}

void Console::onImportClicked()
{
    if (m_workbook)
        m_workbook->onImportClicked();
}

void Console::onExportClicked()
{
    if (m_workbook)
        m_workbook->onExportClicked();
}

void Console::onTopmostToggled()
{
    m_view.windowSetTopmost(m_view.checkBoxIsChecked(CheckBoxId::Topmost));
}

} // namespace quorvel
