#include "platform/desktop/xdg_desktop_opener.h"

#include "tests/support/event_loop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// A launcher `name` in `dir` that writes down each run: the count of its
// arguments, then the arguments one per line, in a file of its own under
// dir/runs.
QString recordingLauncher(const QTemporaryDir& dir, const QString& name = QStringLiteral("launcher"))
{
    EXPECT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("runs")));
    const QString script = dir.filePath(name);
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n"
            "runs=\"$(dirname \"$0\")/runs\"\n"
            "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$runs/.$$\"\n"
            "mv \"$runs/.$$\" \"$runs/$$\"\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

// Every run recorded in `dir`, once there is at least one.
QList<QStringList> runsSeen(const QTemporaryDir& dir)
{
    const QDir runs(dir.filePath(QStringLiteral("runs")));
    if (!test::waitUntil([&] { return !runs.entryList(QDir::Files).isEmpty(); }, 10000))
        return {{QStringLiteral("(the launcher did not run)")}};
    QList<QStringList> seen;
    for (const QString& name : runs.entryList(QDir::Files)) {
        QFile f(runs.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        lines.removeLast();
        seen.append(lines);
    }
    return seen;
}

// Puts `dir` first on PATH while it lives.
class PathFirst {
public:
    explicit PathFirst(const QString& dir) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(dir) + ':' + m_saved);
    }
    ~PathFirst() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

TEST(XdgDesktopOpener, PassesTheAbsolutePathAsOneArgumentWithoutAShell)
{
    QTemporaryDir dir;
    XdgDesktopOpener opener(recordingLauncher(dir));
    const QString name = QStringLiteral("-客户 名单 '$(touch pwned)'; \"x\" `id`.xls");
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    opener.openFile(name); // relative, and starting with "-"
    const QList<QStringList> seen = runsSeen(dir);
    QDir::setCurrent(cwd);
    EXPECT_EQ(seen, (QList<QStringList>{{QStringLiteral("1"), dir.filePath(name)}}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

TEST(XdgDesktopOpener, StartsTheXdgOpenFoundOnThePath)
{
    QTemporaryDir dir;
    recordingLauncher(dir, QStringLiteral("xdg-open"));
    const PathFirst path(dir.path());
    XdgDesktopOpener().openFile(QStringLiteral("/tmp/结果.xls"));
    EXPECT_EQ(runsSeen(dir), (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("/tmp/结果.xls")}}));
}

// The console carries on: no crash, and nothing else started in the
// launcher's place; the next file opens as usual.
TEST(XdgDesktopOpener, AMissingLauncherIsNoErrorAndStartsNothing)
{
    QTemporaryDir dir;
    recordingLauncher(dir, QStringLiteral("xdg-open"));
    const PathFirst path(dir.path());
    XdgDesktopOpener(QStringLiteral("/nonexistent/launcher")).openFile(QStringLiteral("/tmp/first.xls"));
    XdgDesktopOpener().openFile(QStringLiteral("/tmp/second.xls"));
    EXPECT_EQ(runsSeen(dir), (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("/tmp/second.xls")}}));
}

} // namespace
} // namespace quorvel
