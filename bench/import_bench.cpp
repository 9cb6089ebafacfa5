// bench_import: the console's 导入表格 from click to 加载完成!, on generated
// .xlsx workbooks of 10,000, 100,000 and 1,000,000 rows, against the
// engine's read of the same file alone. The console is the real one: the
// real CustomerTable in the real window's grid (offscreen platform, window
// shown), clicked through its button, with a file chooser that answers the
// path. Each run is a child process of its own, so its peak memory
// (ru_maxrss) is its own. The import and the export each end with two
// one-second pauses; the console here is given a pause that returns at once,
// so the times printed are the work alone. The console child then exports the
// table through 导出 and replaces it by 生成 of as
// many empty rows; the peak memory is the child's over all three.
//
//   bench_import [rows ...]     default: 10000 100000 1000000
#include "bench/child_run.h"
#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "console/app/main_window.h"
#include "console/table/customer_table.h"
#include "platform/spreadsheet/workbook_file.h"
#include "tests/support/fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 4;

QString cellText(int row, int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("客户%1").arg(row + 1);
    case 1:
        return QStringLiteral("138%1").arg(row, 8, 10, QLatin1Char('0'));
    case 2:
        return row % 3 == 0 ? QStringLiteral(" ") : QStringLiteral("跟进记录 %1").arg(row % 97);
    default:
        return row % 2 == 0 ? QStringLiteral(">>>") : QStringLiteral("×");
    }
}

// Child: the engine's read alone. Prints "seconds rows".
int runEngine(const char* path)
{
    QElapsedTimer timer;
    timer.start();
    long long seen = 0;
    const auto result = quorvel::spreadsheet::readFirstSheet(QString::fromLocal8Bit(path), kColumns,
                                                             [&](const QStringList&) { return ++seen, true; });
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error.toUtf8().constData());
        return 1;
    }
    std::printf("%.4f %lld\n", static_cast<double>(timer.nsecsElapsed()) / 1e9, seen);
    return 0;
}

// Child: the console's import through its button. Prints "seconds rows".
int runConsole(int argc, char** argv, const char* path)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace quorvel;
    MainWindow window;
    test::FakeServices fakes;
    test::FakeFileChooser chooser;
    test::FakeDesktopOpener opener;
    // The closing pauses are the operator's rhythm, not the work measured.
    Console console{window, ConsoleServices{fakes.clock, fakes.hotkeys, fakes.clipboard, fakes.boxes, chooser,
                                            opener, [](std::chrono::milliseconds) {}}};
    window.setCustomerTable(console.table());
    bindEvents(window, console);
    console.start(0);
    window.show();
    QApplication::processEvents();

    chooser.willChoose(QString::fromLocal8Bit(path));
    QElapsedTimer timer;
    timer.start();
    window.button(ButtonId::Import)->click();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;

    const int tableRows = console.table().gridGetRowCount() - 1;
    const auto* grid = window.findChild<QTableView*>(QStringLiteral("高级表格1"));
    const int gridRows = grid && grid->model() ? grid->model()->rowCount() : -1;
    const bool done = fakes.boxes.boxes.size() == 1 && fakes.boxes.boxes[0].text == QStringLiteral("加载完成!");
    if (!done || gridRows != tableRows) {
        std::fprintf(stderr, "import incomplete: table %d rows, grid %d rows, %s\n", tableRows, gridRows,
                     done ? "加载完成!" : "no 加载完成!");
        return 1;
    }
    // The same table back out through 导出, to a .xlsx next to the source.
    chooser.willChoose(QString::fromLocal8Bit(path) + QStringLiteral(".out.xlsx"));
    timer.restart();
    window.button(ButtonId::Export)->click();
    const double exportSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (fakes.boxes.boxes.size() != 2 || fakes.boxes.boxes[1].text != QStringLiteral("导出成功!")) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }
    // 生成 of as many empty rows as were imported, replacing them.
    window.editSetText(EditId::RowCount, QString::number(tableRows));
    timer.restart();
    window.button(ButtonId::Generate)->click();
    QApplication::processEvents();
    const double generateSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (console.table().gridGetRowCount() - 1 != tableRows || grid->model()->rowCount() != tableRows) {
        std::fprintf(stderr, "generate failed\n");
        return 1;
    }
    std::printf("%.4f %d %.4f %.4f\n", seconds, tableRows, exportSeconds, generateSeconds);
    return 0;
}

struct Figures {
    bool ok = false;
    double seconds = 0;
    long long rows = 0;
    double exportSeconds = 0;
    double generateSeconds = 0;
    long maxRssKb = 0;
};

Figures measure(const std::vector<std::string>& args)
{
    const quorvel::bench::ChildRun run = quorvel::bench::runChild(args);
    Figures figures;
    figures.maxRssKb = run.maxRssKb;
    figures.ok = run.exitedOk
                 && std::sscanf(run.output.c_str(), "%lf %lld %lf %lf", &figures.seconds, &figures.rows,
                                &figures.exportSeconds, &figures.generateSeconds)
                        >= 2;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "engine") == 0)
        return runEngine(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "console") == 0)
        return runConsole(argc, argv, argv[2]);

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};

    QTemporaryDir folder;
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    std::printf(
        "bench_import: click on 导入表格 to 加载完成!, closing pauses left out (offscreen, window shown)\n");
    std::printf("%10s %10s %10s %12s %12s %10s %12s %10s %10s\n", "rows", "console s", "us/row", "console MB",
                "engine s", "engine MB", "console/eng", "export s", "generate s");
    bool ok = true;
    for (const int rows : sizes) {
        const QString file = folder.filePath(QStringLiteral("customers-%1.xlsx").arg(rows));
        const auto written = quorvel::spreadsheet::writeWorkbook(file, rows, kColumns, &cellText);
        if (!written) {
            std::printf("%10d cannot write the workbook: %s\n", rows, written.error.toUtf8().constData());
            ok = false;
            continue;
        }
        const Figures engine = measure({self, "engine", file.toStdString()});
        const Figures console = measure({self, "console", file.toStdString()});
        if (!engine.ok || !console.ok || console.rows != rows) {
            std::printf("%10d FAILED (engine %s, console %s, %lld rows)\n", rows, engine.ok ? "ok" : "failed",
                        console.ok ? "ok" : "failed", console.rows);
            ok = false;
            continue;
        }
        std::printf("%10d %10.3f %10.2f %12.1f %12.3f %10.1f %11.2fx %10.3f %10.3f\n", rows, console.seconds,
                    console.seconds * 1e6 / rows, console.maxRssKb / 1024.0, engine.seconds,
                    engine.maxRssKb / 1024.0, console.seconds / engine.seconds, console.exportSeconds,
                    console.generateSeconds);
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
