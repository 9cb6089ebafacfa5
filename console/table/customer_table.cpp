/*
 * Holds the customer grid as one list of rows and shows it to Qt views as a model shifted by one
 * row. Writes through the grid calls and edits coming from a view both end in `gridSetCell`, whose
 * change signal goes to the header or to a model row. Row count changes pass through
 * `gridSetRowCount`, which may store new rows before views hear of them. The model's row count
 * follows `m_announced`, which never exceeds the number of stored rows.
 */
#include "console/table/customer_table.h"

namespace quorvel {

QStringList kColumnHeaderTexts()
{
    return {QStringLiteral("名称"), QStringLiteral("联系方式"), QStringLiteral("跟进记录"), QStringLiteral("状态")};
}

CustomerTable::CustomerTable(QObject* parent) : QAbstractTableModel(parent)
{
    // The header row exists from the start and no later resize can drop it, so `m_rows[0]` can be
    // read unchecked.
    m_rows.append(Row{});
    m_sinceAnnounce.start();
}

void CustomerTable::gridSetRowCount(int n)
{
    const int current = gridGetRowCount();
    if (n <= 0 || n == current)
        return;
    if (n < current) {
        // Only rows a view knows of are announced as removed; pending ones
        // simply go.
        const bool announcedGo = n < m_announced;
        // Model numbers are one less than grid numbers: cutting 10 announced rows to 4 removes
        // model rows 3 to 8, which are grid rows 4 to 9.
        if (announcedGo)
            beginRemoveRows({}, n - 1, m_announced - 2);
        m_rows.resize(n);
        if (announcedGo) {
            m_announced = n;
            endRemoveRows();
        }
        return;
    }
    m_rows.resize(n);
    // The time limit is tested only when rows are added; no timer fires, so the last few rows wait
    // for `endBatchedGrowth`.
    if (m_batchedGrowth == 0 || n - m_announced >= kAnnounceRows || m_sinceAnnounce.hasExpired(kAnnounceMs))
        announcePendingRows();
}

void CustomerTable::beginBatchedGrowth()
{
    // Restarted by the outermost call only; an old reading would count as expired and announce the
    // first row alone.
    if (m_batchedGrowth++ == 0)
        m_sinceAnnounce.start();
}

void CustomerTable::endBatchedGrowth()
{
    if (m_batchedGrowth > 0 && --m_batchedGrowth == 0)
        announcePendingRows();
}

void CustomerTable::announcePendingRows()
{
    m_sinceAnnounce.start();
    const int total = gridGetRowCount();
    if (m_announced >= total)
        return;
    // With `m_announced` 1 and 11 rows stored, this inserts model rows 0 to 9. The count must
    // change between the begin and end calls.
    beginInsertRows({}, m_announced - 1, total - 2);
    m_announced = total;
    endInsertRows();
}

bool CustomerTable::gridCellIsEmpty(int row, int column) const
{
    if (!isCell(row, column))
        return true;
    return m_rows[row].texts[column].isEmpty();
}

QString CustomerTable::gridGetCell(int row, int column) const
{
    if (!isCell(row, column))
        return {};
    return m_rows[row].texts[column];
}

void CustomerTable::gridSetCell(int row, int column, const QString& text)
{
    if (!isCell(row, column))
        return;
    m_rows[row].texts[column] = text;
    cellChanged(row, column);
}

void CustomerTable::gridSetAlignment(int firstRow, int firstColumn, int lastRow, int lastColumn,
                                     Alignment alignment)
{
    // Only the far edges are clipped; a negative first row or column drops the whole call.
    lastRow = std::min(lastRow, gridGetRowCount() - 1);
    lastColumn = std::min(lastColumn, kCustomerColumnCount - 1);
    if (firstRow < 0 || firstColumn < 0 || firstRow > lastRow || firstColumn > lastColumn)
        return;
    // Passing Default stores Left, so a cell once set does not return to Default here.
    const Alignment value =
        (alignment == Alignment::Centre || alignment == Alignment::Right) ? alignment : Alignment::Left;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            m_rows[r].alignments[c] = value;
            cellChanged(r, c);
        }
    }
}

CustomerTable::Alignment CustomerTable::gridGetAlignment(int row, int column) const
{
    if (!isCell(row, column))
        return Alignment::Default;
    return m_rows[row].alignments[column];
}

void CustomerTable::cellChanged(int row, int column)
{
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else if (row < m_announced) { // a pending row reaches the views whole
        const QModelIndex i = index(row - 1, column);
        emit dataChanged(i, i);
    }
}

int CustomerTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_announced - 1;
}

int CustomerTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCustomerColumnCount;
}

namespace {
Qt::Alignment qtAlignment(CustomerTable::Alignment alignment)
{
    switch (alignment) {
    case CustomerTable::Alignment::Centre:
        return Qt::AlignCenter;
    case CustomerTable::Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

QVariant CustomerTable::data(const QModelIndex& index, int role) const
{
    // Also refuses pending rows, as it checks against `rowCount`, which keeps the unchecked reads
    // below in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_rows[row].texts[index.column()];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(gridGetAlignment(row, index.column())));
    default:
        return {};
    }
}

bool CustomerTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    gridSetCell(index.row() + 1, index.column(), value.toString());
    return true;
}

QVariant CustomerTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The number shown beside a row is its grid row number.
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    if (section < 0 || section >= kCustomerColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[0].texts[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(qtAlignment(gridGetAlignment(0, section)));
    return {};
}

Qt::ItemFlags CustomerTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace quorvel
