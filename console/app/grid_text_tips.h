#pragma once

#include <QObject>

class QTableView;

namespace quorvel {

// Gives a cell or a header of the grid its whole text as a tooltip when the
// column is too narrow to show it (the grid shows as much as fits, without
// an elision mark). Texts that fit get no tooltip.
class GridTextTips final : public QObject {
public:
    explicit GridTextTips(QTableView* grid);

    // The text a tooltip at this point of the viewport or of the header
    // shows, empty where the text fits.
    QString cellTip(QPoint viewportPos) const;
    QString headerTip(QPoint headerPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
};

} // namespace quorvel
