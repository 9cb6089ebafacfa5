// bench_xls: our .xls reader and writer against xlrd and xlwt on a
// 65,000-row x 4-column sheet. Prints times, ratios and peak memory.
#include "platform/spreadsheet/xls/xls_workbook.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using quorvel::IoResult;
using namespace quorvel::spreadsheet;

namespace {

constexpr int kRows = 65000;
constexpr int kColumns = 4;
// bestOf keeps the fastest of these runs; python() is called once for each figure.
constexpr int kRepeats = 3;

// A high-water mark that never falls, so each reading also covers all work done before it.
// RUSAGE_SELF leaves out child processes, so the Python runs do not count.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The same rows the Python side writes.
QString cellText(int r, int c)
{
    switch (c) {
    case 0:
        return QStringLiteral("客户名称%1").arg(r);
    case 1:
        return QStringLiteral("0%1").arg(13800000000LL + r);
    // The sum does not fit in 32 bits, hence the LL; row 5 gives "013800000005".
    case 2:
        return QStringLiteral("跟进记录第%1行").arg(r);
    default:
        return r % 3 == 0 ? QStringLiteral(">>>") : QString();
    }
}

// Runs the script through the shell and takes the first number it prints as its seconds. Callers
// quote the paths inside the arguments themselves. The result is -1 when the pipe cannot be opened
// or no number comes back.
double python(const QString& arguments)
{
    const QString command =
        QStringLiteral("/usr/bin/python3 '%1' %2").arg(QStringLiteral(QUORVEL_BENCH_PYTHON), arguments);
    FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
    double seconds = -1;
    if (pipe) {
        if (std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = -1;
        // Waits for the script to end, so a workbook it writes is finished before our reader opens
        // it.
        pclose(pipe);
    }
    return seconds;
}

template <typename Work>
double bestOf(Work work)
{
    // Starts far above any real run, so the first run replaces it.
    double best = 1e9;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

double readOurs(const QString& path)
{
    return bestOf([&] {
        qint64 chars = 0;
        const IoResult result = xls::readFirstSheet(
            path, kColumns,
            [&](const QStringList& cells) {
                for (const QString& cell : cells)
                    chars += cell.size();
                return true;
            },
            ReadLimits{});
        if (!result.ok)
            std::printf("read failed: %s\n", qPrintable(result.error));
    });
}

// The bare cost of getting the file's bytes into memory, which any reader pays.
double readBytes(const QString& path)
{
    return bestOf([&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    });
}

void line(const char* what, double ours, double theirs)
{
    // Above 1 means ours is faster: 0.5 s against 3.0 s prints 6.0x. A failed Python run shows as
    // -1 and a negative ratio.
    std::printf("%-8s ours %8.3f s   python %8.3f s   python/ours %6.1fx\n", what, ours, theirs, theirs / ours);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString byXlwt = dir.filePath(QStringLiteral("xlwt.xls"));
    const QString byUs = dir.filePath(QStringLiteral("ours.xls"));
    std::printf("%d rows x %d columns, best of %d runs for ours\n", kRows, kColumns, kRepeats);

    // Has to come first, because the file written here is the input of our read below.
    const double xlwtSeconds = python(QStringLiteral("write '%1' %2").arg(byXlwt).arg(kRows));
    const long baseline = peakRssKb();
    const double readSeconds = readOurs(byXlwt);
    const long afterRead = peakRssKb();

    const CellSource cell = [](int r, int c) { return cellText(r, c); };
    // Each repeat writes to the same path, and the file left there is what xlrd and the read of
    // our own file use.
    const double writeSeconds = bestOf([&] {
        const IoResult result = xls::writeWorkbook(byUs, kRows, kColumns, cell);
        if (!result.ok)
            std::printf("write failed: %s\n", qPrintable(result.error));
    });
    const long afterWrite = peakRssKb();
    // xlrd gets our file while our reader got xlwt's, so each reader is timed on the other side's
    // output.
    const double xlrdSeconds = python(QStringLiteral("read '%1'").arg(byUs));
    const double readOwnSeconds = readOurs(byUs);

    line("write", writeSeconds, xlwtSeconds);
    line("read", readSeconds, xlrdSeconds);
    std::printf("read of our own file: %.3f s\n", readOwnSeconds);
    // Uses the same file as readSeconds, so the ratio shows what parsing costs on top of loading
    // the bytes.
    const double bytesSeconds = readBytes(byXlwt);
    std::printf("reading the xlwt file's bytes alone: %.4f s; our read is %.1fx that\n", bytesSeconds,
                readSeconds / bytesSeconds);
    std::printf("file sizes: xlwt %lld bytes, ours %lld bytes\n", QFileInfo(byXlwt).size(), QFileInfo(byUs).size());
    std::printf("peak RSS: %ld KiB at start, %ld KiB after reading, %ld KiB after writing\n", baseline, afterRead,
                afterWrite);
    return 0;
}
