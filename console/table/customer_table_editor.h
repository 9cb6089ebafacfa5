#pragma once

#include <QString>

namespace quorvel {

class BatchDialer;
class ConsoleView;
class CustomerTable;
class MessageBoxes;

// The generate button and the nine outcome buttons: the operations that
// shape the customer table directly.
class CustomerTableEditor {
public:
    static constexpr int kMinGenerateRows = 10;
    // A million empty rows take about 100 MB and a third of a second to
    // build in the grid; ten times that would take a gigabyte and seconds of
    // a frozen window, and past 2^31 the row count overflows.
    static constexpr int kMaxGenerateRows = 1000000;
    static constexpr int kNarrowGridWidth = 224;
    static constexpr int kWideGridWidth = 240; // room for the scroll bar past 20 rows

    CustomerTableEditor(CustomerTable& table, ConsoleView& view, MessageBoxes& boxes, BatchDialer& batch);

    void onGenerateClicked();
    // Writes the text into the follow-up of the first data row whose
    // follow-up is empty; nothing when there is none.
    void markFollowUp(const QString& text);

    // The click on 快捷键n, n = 1..9: the button's caption into the follow-up.
    void onOutcomeKeyClicked(int number);
    void onOutcomeKey1Clicked() { onOutcomeKeyClicked(1); }
    void onOutcomeKey2Clicked() { onOutcomeKeyClicked(2); }
    void onOutcomeKey3Clicked() { onOutcomeKeyClicked(3); }
    void onOutcomeKey4Clicked() { onOutcomeKeyClicked(4); }
    void onOutcomeKey5Clicked() { onOutcomeKeyClicked(5); }
    void onOutcomeKey6Clicked() { onOutcomeKeyClicked(6); }
    void onOutcomeKey7Clicked() { onOutcomeKeyClicked(7); }
    void onOutcomeKey8Clicked() { onOutcomeKeyClicked(8); }
    void onOutcomeKey9Clicked() { onOutcomeKeyClicked(9); }

private:
    double requestedRowCount() const;

    CustomerTable& m_table;
    ConsoleView& m_view;
    MessageBoxes& m_boxes;
    BatchDialer& m_batch;
};

} // namespace quorvel
