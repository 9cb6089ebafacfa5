// Time to count one records message of growing size, with the real event
// loop yields and with none, so that the growth per record can be read off.
#include "console/phone/call_stats.h"
#include "platform/desktop/message_boxes.h"
#include "platform/text/text_convert.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace quorvel;

namespace {

class NoBoxes final : public MessageBoxes {
public:
    void show(const QString&, const QString&, Icon, std::function<void()>) override {}
};

// N records as the phone sends them, half of them on the chosen date.
Text recordsMessage(int records)
{
    QByteArray bytes;
    for (int i = 0; i < records; ++i) {
        bytes += "\xBA\xF4\xB3\xF6"
                 "138"
                 + QByteArray::number(10000000 + i) + (i % 2 ? ",2019-10-08 " : ",2019-10-07 ") + "10:00:00,"
                 + QByteArray::number(i % 200) + "\r\n";
    }
    return Text(bytes);
}

double secondsToCount(const Text& message, YieldToEvents yield)
{
    NoBoxes boxes;
    CallStats stats([] { return QDate(2019, 10, 8); }, boxes, std::move(yield));
    QElapsedTimer timer;
    timer.start();
    stats.countCallRecords(message);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (stats.totalDialled() == 0)
        std::printf("unexpected: nothing counted\n");
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%10s %10s %16s %16s %16s\n", "records", "MB", "processEvents s", "no yield s", "us/record");
    for (int records : {1000, 10000, 100000}) {
        const Text message = recordsMessage(records);
        const double withEvents = secondsToCount(message, processPendingEvents);
        const double without = secondsToCount(message, [] {});
        std::printf("%10d %10.2f %16.4f %16.4f %16.3f\n", records, message.length() / 1e6, withEvents, without,
                    withEvents * 1e6 / records);
    }
    return 0;
}
