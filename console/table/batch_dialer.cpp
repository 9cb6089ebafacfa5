#include "console/table/batch_dialer.h"

#include "console/dial/safety_interval.h"
#include "console/phone/phone_link.h"
#include "console/table/customer_table.h"
#include "console/view/box_titles.h"
#include "console/view/console_metrics.h"
#include "console/view/console_view.h"
#include "platform/desktop/interval_timer.h"
#include "platform/desktop/message_boxes.h"

namespace quorvel {

BatchDialer::BatchDialer(CustomerTable& table, ConsoleView& view, MessageBoxes& boxes, PhoneLink& phoneLink,
                         SafetyInterval& safety, IntervalTimer& batchTimer)
    : m_table(table),
      m_view(view),
      m_boxes(boxes),
      m_phoneLink(phoneLink),
      m_safety(safety),
      m_batchTimer(batchTimer)
{
}

bool BatchDialer::isRunning() const
{
    return m_batchTimer.timerGetInterval() > 0;
}

void BatchDialer::batchDialStep()
{
    // Writing the interval the timer already has keeps a running batch's rhythm.
    m_batchTimer.timerSetInterval(kBatchTickMs);
    if (!m_view.checkBoxIsChecked(CheckBoxId::BatchMode))
        return;
    // With the phone not ready no row can pass the last test, and the tests
    // before it only read: the scan would end without a dial. Skipping it
    // spares a read of the clock per dialable row, half a second a step on a
    // table of 100,000 rows, on every tick while the phone is busy.
    if (m_phoneReady != 1)
        return;
    // No position is kept between steps: a status emptied by hand above the
    // last dialled row makes that row the next one.
    const int rowCount = m_table.gridGetRowCount();
    for (int row = 1; row < rowCount; ++row) {
        if (isDialable(row)) {
            dialRow(row);
            return;
        }
    }
}

bool BatchDialer::isDialable(int row) const
{
    // Each test reads afresh, in this order; the clock is read for every row
    // that gets as far as the safety test.
    return m_table.gridCellIsEmpty(row, CustomerColumn::Status)
           && !m_table.gridCellIsEmpty(row, CustomerColumn::ContactNumber) && m_safety.isSafeToDial()
           && m_phoneReady == 1;
}

void BatchDialer::dialRow(int row)
{
    m_view.editSetText(EditId::Number, m_table.gridGetCell(row, CustomerColumn::ContactNumber));
    if (!m_phoneLink.hasPhone()) {
        // Stopped before the box opens: ticks go on while it is shown and
        // must not step again.
        m_batchTimer.timerSetInterval(0);
        m_boxes.show(QStringLiteral("手机未连接上！"), kPromptTitle(), MessageBoxes::Icon::None);
        return;
    }
    if (m_phoneLink.sendDialCommand()) {
        m_view.gridSelectRow(row);
        m_safety.markDialledNow();
        m_table.gridSetCell(row, CustomerColumn::Status, QStringLiteral(">>>"));
        m_phoneReady = 0;
    } else {
        // Neither the wait nor the ready flag is renewed, so the next tick
        // goes straight on to the next row.
        m_table.gridSetCell(row, CustomerColumn::Status, QStringLiteral("×"));
    }
}

void BatchDialer::onBatchTimerTick()
{
    if (m_safety.updateSafetyLabel() && m_view.checkBoxIsChecked(CheckBoxId::BatchMode))
        batchDialStep();
}

void BatchDialer::pauseBatch()
{
    m_batchTimer.timerSetInterval(0);
}

void BatchDialer::onBatchModeToggled()
{
    m_batchTimer.timerSetInterval(0);
    if (!m_view.checkBoxIsChecked(CheckBoxId::BatchMode))
        return;
    m_view.windowSetHeight(kBatchWindowHeight);
    // Never enabled again: in batch mode and after it only Ctrl+F11 dials singly.
    m_view.buttonSetEnabled(ButtonId::Dial, false);
}

void BatchDialer::onPhoneResumed()
{
    m_phoneReady = 1;
    if (isRunning())
        batchDialStep();
}

} // namespace quorvel
