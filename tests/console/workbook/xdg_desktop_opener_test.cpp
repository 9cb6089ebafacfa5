/*
 * Hands the opener a small shell script in place of a real launcher and reads back what the script
 * was started with. recordingLauncher writes the script, openFile starts it, and argumentsSeen
 * polls for its record, because the test sees the launcher's work only through that file.
 */
#include "platform/desktop/xdg_desktop_opener.h"

#include "tests/support/event_loop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// A launcher that writes down the arguments it was given, one per line,
// after their count.
QString recordingLauncher(const QTemporaryDir& dir)
{
    const QString script = dir.filePath(QStringLiteral("launcher"));
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The record is written under a temporary name and then renamed, so once the .args file exists
    // it is complete.
    f.write("#!/bin/sh\n"
            "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
            "mv \"$0.tmp\" \"$0.args\"\n");
    // Closing flushes the script and gives up the write handle; Linux refuses to execute a file
    // still open for writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

QStringList argumentsSeen(const QString& launcher)
{
    QFile f(launcher + QStringLiteral(".args"));
    if (!test::waitUntil([&] { return f.exists(); }, 10000) || !f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(the launcher did not run)")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // The text ends in a newline, so the split leaves an empty last entry: "1\n/x\n" gives "1",
    // "/x" and "".
    lines.removeLast();
    return lines;
}

TEST(XdgDesktopOpener, PassesTheAbsolutePathAsOneArgumentWithoutAShell)
{
    QTemporaryDir dir;
    const QString launcher = recordingLauncher(dir);
    XdgDesktopOpener opener(launcher);
    const QString name = QStringLiteral("-客户 名单 '$(touch pwned)'; \"x\" `id`.xls");
    const QString cwd = QDir::currentPath();
    // The relative name must resolve against the temporary folder, so the old folder is put back
    // after the launcher has run.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    opener.openFile(name); // relative, and starting with "-"
    const QStringList seen = argumentsSeen(launcher);
    QDir::setCurrent(cwd);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), dir.filePath(name)}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

TEST(XdgDesktopOpener, AMissingLauncherIsNoError)
{
    XdgDesktopOpener opener(QStringLiteral("/nonexistent/launcher"));
    opener.openFile(QStringLiteral("/tmp/x.xls"));
    SUCCEED();
}

} // namespace
} // namespace quorvel
