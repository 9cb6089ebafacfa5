/*
 * Builds the console's parts around one shared customer table, phone link and safety interval, and
 * routes the server, timer and hot-key events to them. Phone data goes from the server to the
 * dispatcher, which works with the call statistics and tells the batch dialer when the phone has
 * resumed. Starting up listens first, then sets the safety timer, wires the events and prepares
 * the view and the table.
 */
#include "console/app/console.h"

#include "console/view/console_metrics.h"
#include "console/view/console_view.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/hotkeys.h"
#include "platform/net/local_addresses.h"

namespace quorvel {

// Members are constructed in the header's declaration order, not by the order of this list. The
// parts are handed references to one another, so a part must be declared after whatever its
// constructor uses: m_table, m_phoneLink, m_safety and m_batchTimer all precede m_batchDialer.
Console::Console(ConsoleView& view, ConsoleServices services, QObject* parent)
    : QObject(parent),
      m_view(view),
      m_services(services),
      m_phoneLink(m_server, view),
      m_workbook(view, m_table, m_services.boxes, m_services.fileChooser, m_services.desktopOpener,
                 m_services.workbookPause),
      m_safety(m_services.clock, view),
      m_batchDialer(m_table, view, m_services.boxes, m_phoneLink, m_safety, m_batchTimer),
      m_tableEditor(m_table, view, m_services.boxes, m_batchDialer),
      m_singleDial(view, m_services.clipboard, m_phoneLink, m_safety, m_services.hotkeys,
                   [this] { m_batchDialer.pauseBatch(); }),
      m_callStats([&view] { return view.datePickerGetDate(); }, m_services.boxes),
      m_dispatcher(m_callStats, [this] { m_batchDialer.onPhoneResumed(); })
{
    m_safetyTimer.setObjectName(QStringLiteral("时钟1"));
    m_batchTimer.setObjectName(QStringLiteral("时钟2"));
    m_server.setObjectName(QStringLiteral("服务器1"));
}

Console::~Console() = default;

void Console::start(quint16 port)
{
    m_server.listen(port);
    m_safetyTimer.timerSetInterval(kBatchTickMs);
    wireConsoleEvents();
    onMainWindowCreated();
}

void Console::wireConsoleEvents()
{
    connect(&m_server, &TcpServerControl::clientEntered, this, [this] { m_phoneLink.onPhoneConnected(); });
    connect(&m_server, &TcpServerControl::clientLeft, this, [this] { m_phoneLink.onPhoneDisconnected(); });
    connect(&m_server, &TcpServerControl::dataArrived, this,
            [this] { m_dispatcher.onPhoneData(m_server.serverGetData()); });
    // While records wait to be counted the server stops reading, so a flood
    // waits in the kernel rather than in the queue.
    m_dispatcher.setHoldBack([this](bool on) { m_server.setReadingPaused(on); });
    connect(&m_safetyTimer, &IntervalTimer::timerTick, this, [this] { m_safety.onSafetyTimerTick(); });
    connect(&m_batchTimer, &IntervalTimer::timerTick, this, [this] { m_batchDialer.onBatchTimerTick(); });
    // The hot keys belong to the caller and may outlive the console. With `this` as the context
    // object the connection ends with the console, so the lambda cannot run on a destroyed one.
    connect(&m_services.hotkeys, &Hotkeys::pressed, this, [this](int id) { m_singleDial.onHotkeyFeedback(id); });
}

void Console::onMainWindowCreated()
{
    const QStringList addresses = netGetLocalIps();
    // value(0) gives an empty string for an empty list, where indexing would be out of range; the
    // empty string then selects the caption for a machine without an address.
    m_localIp = addresses.value(0);
    m_view.labelSetCaption(LabelId::LocalAddress, m_localIp.isEmpty()
                                                      ? QStringLiteral("手机输入IP:（本机没有网络地址）")
                                                      : QStringLiteral("手机输入IP:") + m_localIp);
    m_singleDial.registerHotkeys();
    m_safety.resetAtStart();
    m_view.windowSetHeight(kCompactWindowHeight);
    m_view.windowSetWidth(kCompactWindowWidth);
    const int widths[kCustomerColumnCount] = {190, 130, 50, 30};
    for (int c = 0; c < kCustomerColumnCount; ++c)
        m_view.gridSetColumnWidth(c, widths[c]);
    // Row 0 of the table holds the headers. headers[c] has no fallback, so the list needs a text
    // for each column.
    const QStringList headers = kColumnHeaderTexts();
    for (int c = 0; c < kCustomerColumnCount; ++c)
        m_table.gridSetCell(0, c, headers[c]);
    // The range runs from the header row to the last row the table has now, in columns 0 and 1
    // only.
    m_table.gridSetAlignment(0, 0, m_table.gridGetRowCount() - 1, 1, CustomerTable::Alignment::Centre);
    m_batchDialer.setPhoneReady(1);
}

void Console::onImportClicked()
{
    m_workbook.onImportClicked();
}

void Console::onExportClicked()
{
    m_workbook.onExportClicked();
}

void Console::onTopmostToggled()
{
    m_view.windowSetTopmost(m_view.checkBoxIsChecked(CheckBoxId::Topmost));
}

} // namespace quorvel
