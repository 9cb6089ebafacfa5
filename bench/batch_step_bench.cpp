// The time of one batch step over tables of 1,000, 10,000 and 100,000 rows
// in which only the last row can be dialled, on the real clock and with a
// real phone on 127.0.0.1; then over tables in which every row can be
// dialled, while the step cannot dial. Prints the median and slowest step.

#include "console/app/console.h"
#include "tests/support/fakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace quorvel;

struct Figures {
    double medianUs;
    double maxUs;
};

Figures measure(int repetitions, const std::function<void()>& prepare, const std::function<void()>& step)
{
    std::vector<double> us;
    us.reserve(size_t(repetitions));
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        step();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us.back()};
}

void fill(CustomerTable& table, int dataRows, const QString& statusAbove)
{
    table.gridSetRowCount(1);
    table.gridSetRowCount(dataRows + 1);
    for (int r = 1; r <= dataRows; ++r) {
        table.gridSetCell(r, CustomerColumn::ContactNumber,
                          QStringLiteral("1380013%1").arg(r, 4, 10, QLatin1Char('0')));
        table.gridSetCell(r, CustomerColumn::Status, r < dataRows ? statusAbove : QString());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    test::FakeConsoleView view;
    test::FakeServices fakes;
    SystemClock clock;
    Console console(
        view, ConsoleServices{clock, fakes.hotkeys, fakes.clipboard, fakes.boxes, fakes.chooser, fakes.opener});
    console.start(0);
    view.checks[CheckBoxId::BatchMode] = true;

    QTcpSocket phone;
    phone.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), console.server().serverPort());
    phone.waitForConnected(3000);
    while (!console.phoneLink().hasPhone())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    BatchDialer& batch = console.batchDialer();
    CustomerTable& table = console.table();
    std::printf("%-8s %-44s %12s %12s\n", "rows", "step", "median µs", "max µs");
    for (const int rows : {1000, 10000, 100000}) {
        const int reps = rows >= 100000 ? 200 : 1000;
        fill(table, rows, QStringLiteral(">>>"));
        const auto ready = [&] {
            table.gridSetCell(rows, CustomerColumn::Status, QString());
            batch.setPhoneReady(1);
            console.safetyInterval().setLastDialTime(clock.now().addSecs(-120));
            phone.readAll();
            QCoreApplication::processEvents();
        };
        const Figures dial = measure(reps, ready, [&] { batch.batchDialStep(); });
        std::printf("%-8d %-44s %12.1f %12.1f\n", rows, "dials the last row (scan + send)", dial.medianUs,
                    dial.maxUs);

        // Every row dialable. Not ready: the step ends before the scan.
        // Ready but inside the five seconds (a click, or a resume that comes
        // early): every row reads the clock afresh and fails on it.
        fill(table, rows, QString());
        const Figures idle = measure(
            reps, [&] { batch.setPhoneReady(0); }, [&] { batch.batchDialStep(); });
        std::printf("%-8d %-44s %12.1f %12.1f\n", rows, "all rows dialable, phone not ready", idle.medianUs,
                    idle.maxUs);
        const auto unsafe = [&] {
            batch.setPhoneReady(1);
            console.safetyInterval().markDialledNow();
        };
        const Figures worst = measure(rows >= 100000 ? 20 : 200, unsafe, [&] { batch.batchDialStep(); });
        std::printf("%-8d %-44s %12.1f %12.1f\n", rows, "all rows dialable, ready, within 5 s", worst.medianUs,
                    worst.maxUs);
    }
    return 0;
}
