/*
 * Answers tooltip events over the grid's cells and its horizontal header. The event filter tells
 * the two apart by the viewport that received the event, looks up the text under the pointer, and
 * shows it only when it is wider than its column allows.
 */
#include "console/app/grid_text_tips.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

namespace quorvel {
namespace {

// The style draws a cell's or a section's text inside a margin of about
// 3 pixels on each side.
constexpr int kTextMargins = 6;

bool fits(const QFontMetrics& metrics, const QString& text, int width)
{
    // In a 30-pixel column a text of 24 pixels still fits (24 + 6 = 30); one of 25 gets a tooltip.
    return metrics.horizontalAdvance(text) + kTextMargins <= width;
}

} // namespace

GridTextTips::GridTextTips(QTableView* grid) : QObject(grid), m_grid(grid)
{
    // Tooltip events reach the viewports, not the grid or header around them, and their positions
    // are already in the coordinates that indexAt and logicalIndexAt expect.
    grid->viewport()->installEventFilter(this);
    grid->horizontalHeader()->viewport()->installEventFilter(this);
}

QString GridTextTips::cellTip(QPoint viewportPos) const
{
    const QModelIndex index = m_grid->indexAt(viewportPos);
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = m_grid->visualRect(index).width();
    return fits(m_grid->fontMetrics(), text, width) ? QString() : text;
}

QString GridTextTips::headerTip(QPoint headerPos) const
{
    QHeaderView* header = m_grid->horizontalHeader();
    const int section = header->logicalIndexAt(headerPos);
    // A point beyond the last section gives -1, and the grid has no model until one is set.
    if (section < 0 || !m_grid->model())
        return {};
    const QString text = m_grid->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    return fits(header->fontMetrics(), text, header->sectionSize(section)) ? QString() : text;
}

bool GridTextTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const bool header = watched == m_grid->horizontalHeader()->viewport();
    const QString tip = header ? headerTip(help->pos()) : cellTip(help->pos());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, static_cast<QWidget*>(watched));
    // The event ends here even without a tip, so the view does not go on to handle it itself.
    return true;
}

} // namespace quorvel
