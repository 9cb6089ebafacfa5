#pragma once

namespace quorvel {

class ConsoleView;
class CustomerTable;
class IntervalTimer;
class MessageBoxes;
class PhoneLink;
class SafetyInterval;

// Works down the customer table one row at a time, paced by the safety
// interval and by the phone's ready flag. Whether a batch runs is held only
// in the batch timer's interval: 0 stopped, kBatchTickMs running.
class BatchDialer {
public:
    BatchDialer(CustomerTable& table, ConsoleView& view, MessageBoxes& boxes, PhoneLink& phoneLink,
                SafetyInterval& safety, IntervalTimer& batchTimer);

    int phoneReady() const { return m_phoneReady; }
    void setPhoneReady(int ready) { m_phoneReady = ready; }
    bool isRunning() const;

    // Starts (or keeps) the batch timer and dials at most one row.
    void batchDialStep();
    void onBatchTimerTick();
    void pauseBatch();
    void onBatchModeToggled();
    // The phone's "恢复": ready again, and a running batch steps at once.
    void onPhoneResumed();

private:
    bool isDialable(int row) const;
    void dialRow(int row);

    CustomerTable& m_table;
    ConsoleView& m_view;
    MessageBoxes& m_boxes;
    PhoneLink& m_phoneLink;
    SafetyInterval& m_safety;
    IntervalTimer& m_batchTimer;
    int m_phoneReady = 0;
};

} // namespace quorvel
