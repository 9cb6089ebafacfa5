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

    // The click on 快捷键n (onOutcomeKey1Clicked to onOutcomeKey9Clicked), n = 1..9.
    void onOutcomeKeyClicked(int number);

private:
    double requestedRowCount() const;

    CustomerTable& m_table;
    ConsoleView& m_view;
    MessageBoxes& m_boxes;
    BatchDialer& m_batch;
};

} // namespace quorvel
