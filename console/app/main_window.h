#pragma once

#include "console/view/console_metrics.h"
#include "console/view/console_view.h"

#include <QMap>
#include <QSize>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace quorvel {

class CustomerTable;

// The console's one window: 31 controls at fixed pixel positions, each
// named by its control name (objectName, and the accessible description, so
// that screen readers and the end-to-end tests find it by that name too).
class MainWindow final : public QWidget, public ConsoleView {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The grid shows the console's customer table.
    void setCustomerTable(CustomerTable& table);

    // ConsoleView
    void labelSetCaption(LabelId label, const QString& text) override;
    void labelSetTextColour(LabelId label, Rgb rgb) override;
    void editSetText(EditId edit, const QString& text) override;
    QString editGetText(EditId edit) const override;
    bool checkBoxIsChecked(CheckBoxId box) const override;
    QString buttonGetCaption(ButtonId button) const override;
    void buttonSetEnabled(ButtonId button, bool enabled) override;
    QDate datePickerGetDate() const override;
    void windowSetHeight(int pixels) override;
    void windowSetWidth(int pixels) override;
    void windowSetTopmost(bool topmost) override;
    void gridSetColumnWidth(int column, int pixels) override;
    void gridSetWidth(int pixels) override;
    void gridSelectRow(int row) override;

    // What the window shows, for tests that read it back.
    QString labelGetCaption(LabelId label) const;
    QSize windowGetSize() const { return m_outerSize; }
    int gridGetWidth() const;

    QAbstractButton* button(ButtonId id) const { return m_buttons.value(id); }
    QCheckBox* checkBox(CheckBoxId id) const;
    QTableView* grid() const { return m_grid; }

    // Frame and caption added to the client area where the window manager
    // reports none (Xvfb without one, the offscreen platform).
    static constexpr QSize kNominalFrame{8, 31};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUpperBand();
    void buildLowerBand();
    void buildOutcomeButtons();
    void nameForAssistiveTechnology();
    QLabel* label(LabelId id) const;
    QLineEdit* edit(EditId id) const;
    void applyOuterSize();
    QSize frameExtent() const;

    QMap<LabelId, QLabel*> m_labels;
    QMap<EditId, QLineEdit*> m_edits;
    QMap<ButtonId, QAbstractButton*> m_buttons;
    QCheckBox* m_topmost = nullptr;
    QCheckBox* m_batchMode = nullptr;
    QDateEdit* m_date = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_bandCover = nullptr;
    QSize m_outerSize{kFullWindowWidth, kFullWindowHeight};
};

} // namespace quorvel
