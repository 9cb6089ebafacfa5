// bench_xlsx: our .xlsx reader and writer against openpyxl (read_only and
// write_only modes) on the same 100,000-row x 4-column workbook. Each side runs
// in a child process of its own, so its peak memory (ru_maxrss) is its own;
// the times are taken inside the children around the work alone.
#include "bench/child_run.h"
#include "platform/spreadsheet/workbook_file.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 100000;

using quorvel::IoResult;

// Must give the same text as text() in kPythonWrite, or the two writers do different work. Row 4
// gives "客户4", "13800000004", "跟进记录 4" and ">>>"; row 3 has an empty third cell and "×" in the
// fourth.
QString cellText(int row, int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("客户%1").arg(row);
    case 1:
        return QStringLiteral("138%1").arg(row, 8, 10, QLatin1Char('0'));
    case 2:
        return row % 3 == 0 ? QString() : QStringLiteral("跟进记录 %1").arg(row % 97);
    default:
        return row % 2 == 0 ? QStringLiteral(">>>") : QStringLiteral("×");
    }
}

// Child: times one read or write and prints "seconds rows".
int runWork(const char* mode, const char* path, int rows)
{
    QElapsedTimer timer;
    timer.start();
    long long seen = 0;
    IoResult result;
    // Any mode other than "read" writes. The rows argument matters only for writing; a read counts
    // the rows it is handed.
    if (std::strcmp(mode, "read") == 0) {
        result = quorvel::spreadsheet::readFirstSheet(QString::fromLocal8Bit(path), kColumns,
                                                      [&](const QStringList&) { return ++seen, true; });
    } else {
        result = quorvel::spreadsheet::writeWorkbook(QString::fromLocal8Bit(path), rows, kColumns, &cellText);
        seen = rows;
    }
    if (!result) {
        // Goes to standard error, which runChild does not capture; the parent learns of the
        // failure from the exit code.
        std::fprintf(stderr, "%s\n", result.error.toUtf8().constData());
        return 1;
    }
    // measure() parses exactly this pair, and both Python scripts print the same format.
    std::printf("%.4f %lld\n", static_cast<double>(timer.nsecsElapsed()) / 1e9, seen);
    return 0;
}

// Run with python -c, so sys.argv[1] is the path and sys.argv[2] the row count. The clock starts
// after the imports, which keeps interpreter start-up out of the time, though not out of the peak
// memory.
const char* const kPythonWrite = R"(
import sys, time, openpyxl
rows = int(sys.argv[2])
def text(r, c):
    if c == 0: return "客户%d" % r
    if c == 1: return "138%08d" % r
    if c == 2: return None if r % 3 == 0 else "跟进记录 %d" % (r % 97)
    return ">>>" if r % 2 == 0 else "×"
start = time.perf_counter()
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet()
for r in range(rows):
    ws.append([text(r, c) for c in range(4)])
wb.save(sys.argv[1])
print("%.4f %d" % (time.perf_counter() - start, rows))
)";

// Turns each value into a string, with None as "", so that openpyxl also ends up with text cells,
// as our reader does with its QStringList.
const char* const kPythonRead = R"(
import sys, time, openpyxl
start = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
seen = 0
for row in wb.worksheets[0].iter_rows(max_col=4, values_only=True):
    cells = ["" if v is None else str(v) for v in row]
    seen += 1
wb.close()
print("%.4f %d" % (time.perf_counter() - start, seen))
)";

// The seconds and rows mean something only when ok is true; maxRssKb is filled in either way.
struct Figures {
    bool ok = false;
    double seconds = 0;
    long long rows = 0;
    long maxRssKb = 0;
};

Figures measure(const std::vector<std::string>& args)
{
    const quorvel::bench::ChildRun run = quorvel::bench::runChild(args);
    Figures figures;
    figures.maxRssKb = run.maxRssKb;
    // A bad exit skips the parsing and leaves the zeros; output that lacks either number also
    // counts as failed.
    figures.ok = run.exitedOk && std::sscanf(run.output.c_str(), "%lf %lld", &figures.seconds, &figures.rows) == 2;
    return figures;
}

void print(const char* what, const Figures& f)
{
    if (!f.ok) {
        std::printf("%-34s FAILED\n", what);
        return;
    }
    std::printf("%-34s %8.3f s  %8lld rows  peak RSS %7.1f MB\n", what, f.seconds, f.rows, f.maxRssKb / 1024.0);
}

void printRatio(const char* what, const Figures& ours, const Figures& theirs)
{
    // Prints nothing unless both sides succeeded, and the check on ours.seconds avoids dividing by
    // zero. Ours at 0.5 s against 4.0 s prints 8.0x.
    if (ours.ok && theirs.ok && ours.seconds > 0)
        std::printf("%-34s %8.1fx faster than openpyxl\n", what, theirs.seconds / ours.seconds);
}

} // namespace

int main(int argc, char** argv)
{
    // Three arguments mark a child started by measure() below; with any other count the program is
    // the parent and runs the whole comparison.
    if (argc == 4)
        return runWork(argv[1], argv[2], std::atoi(argv[3]));

    QTemporaryDir folder;
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    // A full path, because runChild starts programs with execv, which does not search PATH.
    const std::string python = "/usr/bin/python3";
    const std::string ourFile = folder.filePath(QStringLiteral("ours.xlsx")).toStdString();
    const std::string theirFile = folder.filePath(QStringLiteral("openpyxl.xlsx")).toStdString();
    const std::string smallFile = folder.filePath(QStringLiteral("small.xlsx")).toStdString();
    const std::string rows = std::to_string(kRows);

    std::printf("bench_xlsx: %d rows x %d columns of text\n", kRows, kColumns);
    const Figures ourWrite = measure({self, "write", ourFile, rows});
    const Figures theirWrite = measure({python, "-c", kPythonWrite, theirFile, rows});
    // 10,000 rows, to set against the full run: time that grows in step with the rows should come
    // out near a tenth, while peak memory shows how much depends on the size.
    const Figures smallWrite = measure({self, "write", smallFile, std::to_string(kRows / 10)});
    // Both readers read the workbook openpyxl wrote.
    const Figures ourRead = measure({self, "read", theirFile, "0"});
    const Figures theirRead = measure({python, "-c", kPythonRead, theirFile});
    // The "0" is not used by a read; it only brings the argument count to what the child branch
    // expects.
    const Figures ourReadOwn = measure({self, "read", ourFile, "0"});
    const Figures ourReadSmall = measure({self, "read", smallFile, "0"});

    print("write: ours (libxlsxwriter)", ourWrite);
    print("write: openpyxl write_only", theirWrite);
    print("write: ours, a tenth of the rows", smallWrite);
    print("read:  ours (openpyxl's file)", ourRead);
    print("read:  openpyxl read_only", theirRead);
    print("read:  ours (our own file)", ourReadOwn);
    print("read:  ours, a tenth of the rows", ourReadSmall);
    printRatio("write ratio", ourWrite, theirWrite);
    printRatio("read ratio", ourRead, theirRead);
    // The two runs on a tenth of the rows are printed but do not affect the exit code.
    const bool ok = ourWrite.ok && theirWrite.ok && ourRead.ok && theirRead.ok && ourReadOwn.ok;
    return ok ? 0 : 1;
}
