#include "console/table/customer_table_editor.h"

#include "console/table/batch_dialer.h"
#include "console/table/customer_table.h"
#include "console/view/box_titles.h"
#include "console/view/console_metrics.h"
#include "console/view/console_view.h"
#include "platform/desktop/message_boxes.h"
#include "platform/text/text.h"
#include "platform/text/text_convert.h"

namespace quorvel {

CustomerTableEditor::CustomerTableEditor(CustomerTable& table, ConsoleView& view, MessageBoxes& boxes,
                                         BatchDialer& batch)
    : m_table(table), m_view(view), m_boxes(boxes), m_batch(batch)
{
}

double CustomerTableEditor::requestedRowCount() const
{
    return toNumber(Text::fromUnicode(m_view.editGetText(EditId::RowCount)));
}

void CustomerTableEditor::onGenerateClicked()
{
    // The batch stops whatever follows, a refused count included.
    m_batch.pauseBatch();
    const double n = requestedRowCount();
    if (n - kMinGenerateRows < -kCompareTolerance) {
        m_boxes.show(QStringLiteral("生成行数不要小于10"), kPromptTitle(), MessageBoxes::Icon::None);
        return;
    }
    // Refused before the table is touched: a count past the bound would
    // exhaust memory or, past 2^31, overflow the row count.
    if (n - kMaxGenerateRows > kCompareTolerance) {
        m_boxes.show(QStringLiteral("生成行数不要大于") + QString::number(kMaxGenerateRows), kPromptTitle(),
                     MessageBoxes::Icon::None);
        return;
    }
    m_table.gridSetRowCount(1);
    m_table.gridSetRowCount(int(requestedRowCount() + 1));
    m_view.gridSetWidth(kNarrowGridWidth);
    if (m_table.gridGetRowCount() > 21)
        m_view.gridSetWidth(kWideGridWidth);
}

void CustomerTableEditor::markFollowUp(const QString& text)
{
    const int rowCount = m_table.gridGetRowCount();
    for (int row = 1; row < rowCount; ++row) {
        // Byte-exact: a follow-up of a single space counts as filled.
        if (m_table.gridCellIsEmpty(row, CustomerColumn::FollowUp)) {
            m_table.gridSetCell(row, CustomerColumn::FollowUp, text);
            return;
        }
    }
}

void CustomerTableEditor::onOutcomeKeyClicked(int number)
{
    // The caption is the outcome text, read at the moment of the click.
    markFollowUp(m_view.buttonGetCaption(outcomeButton(number)));
}

} // namespace quorvel
