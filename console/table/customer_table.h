#pragma once

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace quorvel {

enum class CustomerColumn { Name = 0, ContactNumber = 1, FollowUp = 2, Status = 3 };

inline constexpr int kCustomerColumnCount = 4;

// "名称", "联系方式", "跟进记录", "状态": the grid's header row, the columns the
// import reads and the header row of the export.
QStringList kColumnHeaderTexts();

// The customer grid. In the grid's own numbering row 0 is the header (its
// one fixed row) and data rows follow; gridGetRowCount() counts the header.
// As a Qt model the header is the horizontal header and model row r is grid
// row r + 1, so a view shows the header fixed above the scrolling rows.
class CustomerTable : public QAbstractTableModel {
    Q_OBJECT
public:
    // A cell's alignment, each vertically centred. Default: none was set,
    // which shows as Left.
    enum class Alignment : quint8 { Default = 0, Left = 1, Centre = 2, Right = 3 };

    explicit CustomerTable(QObject* parent = nullptr);

    int gridGetRowCount() const { return int(m_rows.size()); }
    // 0 or less is ignored; fewer rows delete from row n on, more append
    // empty rows; the rows that remain keep their texts.
    void gridSetRowCount(int n);
    QString gridGetCell(int row, int column) const;
    // Read in place, without copying the text out: the batch scan asks this
    // of every row on every tick.
    bool gridCellIsEmpty(int row, int column) const;
    bool gridCellIsEmpty(int row, CustomerColumn column) const { return gridCellIsEmpty(row, int(column)); }
    // Every cell holds text, the grid's only kind. Outside the table: ignored.
    void gridSetCell(int row, int column, const QString& text);
    void gridSetCell(int row, CustomerColumn column, const QString& text) { gridSetCell(row, int(column), text); }
    QString gridGetCell(int row, CustomerColumn column) const { return gridGetCell(row, int(column)); }
    // Left, Centre or Right; any other value is Left. Clipped to the grid.
    void gridSetAlignment(int firstRow, int firstColumn, int lastRow, int lastColumn, Alignment alignment);
    // The alignment set on a cell, Default when none was.
    Alignment gridGetAlignment(int row, int column) const;

    // Between these two calls (they nest) rows appended to the table are
    // stored at once, so every reader of the table sees it exact, but views
    // learn of them in batches: every kAnnounceRows rows or kAnnounceMs
    // milliseconds, and at the end. One insert per row made a view relayout
    // and repaint after each row, about 3 ms a row in the real grid.
    void beginBatchedGrowth();
    void endBatchedGrowth();
    // Tells the views now of every row they do not know yet, for example
    // before the grid selects a row that may be among them.
    void announcePendingRows();

    static constexpr int kAnnounceRows = 4096;
    static constexpr int kAnnounceMs = 40;

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // A row's alignments go with it: rows that go take theirs along, new
    // rows have none.
    struct Row {
        std::array<QString, kCustomerColumnCount> texts;
        std::array<Alignment, kCustomerColumnCount> alignments{};
    };
    bool isCell(int row, int column) const
    {
        return row >= 0 && row < gridGetRowCount() && column >= 0 && column < kCustomerColumnCount;
    }
    void cellChanged(int row, int column);

    QList<Row> m_rows; // m_rows[0] is the header
    // The Qt model shows m_rows[1 .. m_announced - 1]; rows past it are
    // stored but not yet announced (only while growth is batched).
    int m_announced = 1;
    int m_batchedGrowth = 0;
    QElapsedTimer m_sinceAnnounce;
};

} // namespace quorvel
