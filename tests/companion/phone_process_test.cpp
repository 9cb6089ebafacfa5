// quorvel-phone as the console meets it: the real program in a process of
// its own, and a real TCP server on 127.0.0.1 in the console's place.
#include "platform/text/gbk_codec.h"

#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <poll.h>

using quorvel::gbkFromUnicode;

namespace {

// The upper limit of a single wait. qWaitFor returns as soon as its condition holds, so only a
// failing test spends the whole time.
constexpr int kWaitMs = 10000;

QByteArray gbk(const QString& text)
{
    return gbkFromUnicode(text);
}

// Stands where the console would: takes each read of a connection as one
// block, as the console does.
class ConsoleStandIn {
public:
    // Port 0 lets the system pick a free port, which port() then hands to the phone. Connections,
    // blocks and closes are recorded by slots, so they show up only while the event loop turns, as
    // it does inside qWaitFor.
    ConsoleStandIn()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                m_connections.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // One readAll makes one block, and its time goes to the same index in
                    // m_blockTimes. Messages that arrive together would count as a single block,
                    // so the tests depend on the phone leaving time between them.
                    m_blocks.append(socket->readAll());
                    m_blockTimes.append(m_clock.elapsed());
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { ++m_closed; });
            }
        });
        // m_sentAt and m_blockTimes are both read from this clock, so they can be subtracted from
        // each other.
        m_clock.start();
    }

    QString port() const { return QString::number(m_server.serverPort()); }
    bool waitForConnections(qsizetype n)
    {
        // At least `n`, not exactly: several may come in during one turn of the event loop. Tests
        // that care about surplus blocks compare the whole list afterwards.
        return QTest::qWaitFor([&] { return m_connections.size() >= n; }, kWaitMs);
    }
    bool waitForBlocks(qsizetype n)
    {
        return QTest::qWaitFor([&] { return m_blocks.size() >= n; }, kWaitMs);
    }
    // Whether a connection is in the kernel's queue, not yet taken by the
    // server; asked without running the event loop.
    bool hasConnectionWaiting() const
    {
        // A listening socket reports POLLIN when a connection is ready to be accepted; the timeout
        // of 0 makes this a look without waiting.
        pollfd p{int(m_server.socketDescriptor()), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
    }
    // Writes to the newest connection, so a test must have waited for one first: back() needs a
    // list that is not empty. After a reconnect this is the new connection.
    void dial(const QString& number)
    {
        // Taken before the write, so that the measured span cannot come out shorter than the
        // phone's own wait.
        m_sentAt = m_clock.elapsed();
        m_connections.back()->write(gbk(number));
        // Hands the bytes to the socket now instead of at the next turn of the event loop.
        m_connections.back()->flush();
    }

    QTcpServer m_server;
    // The sockets belong to m_server. Closed ones stay in the list, so its size is the number of
    // connections taken so far, not of those still open.
    QList<QTcpSocket*> m_connections;
    QList<QByteArray> m_blocks;
    QList<qint64> m_blockTimes;
    qint64 m_sentAt = 0;
    int m_closed = 0;
    QElapsedTimer m_clock;
};

class PhoneProcess {
public:
    explicit PhoneProcess(const QStringList& arguments)
    {
        m_process.start(binary(), arguments);
        // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(m_process.waitForStarted());
    }
    // An ASSERT that fails leaves the test early with the program still running; killing it here
    // keeps it from outliving the test.
    ~PhoneProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    static QString binary()
    {
        // QUORVEL_BINARY_DIR has to be set in the test's environment, as the path is built from it
        // with no fallback.
        return qEnvironmentVariable("QUORVEL_BINARY_DIR") + QStringLiteral("/companion/quorvel-phone");
    }

    QString out()
    {
        // Each read empties QProcess's buffer, so the output is gathered in m_out, and text seen
        // by one check is still there for the next. err() works the same way.
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_out;
    }
    QString err()
    {
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return m_err;
    }
    // The detail of the first output line "DATE TIME event detail", once it is there.
    QString waitForEvent(const QString& event)
    {
        // Group 1 is the date and group 2 the detail: "2026-12-18 10:00:00 排队 222" gives "222" for
        // the event 排队. The event name is escaped to match literally, and the multiline option
        // lets ^ and $ match at each line.
        const QRegularExpression line(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d) \\d\\d:\\d\\d:\\d\\d %1(?: (.*))?$")
                                          .arg(QRegularExpression::escape(event)),
                                      QRegularExpression::MultilineOption);
        QRegularExpressionMatch match;
        // Searches all the output so far from its start, so an event logged before the call is
        // found too, and asking again for the same event gives the same first line.
        const bool found = QTest::qWaitFor([&] { return (match = line.match(out())).hasMatch(); }, kWaitMs);
        EXPECT_TRUE(found) << "no " << event.toStdString() << " in:\n" << out().toStdString();
        return match.captured(2);
    }
    void type(const QString& line) { m_process.write((line + QLatin1Char('\n')).toUtf8()); }
    int waitForExit()
    {
        // Keeps this side's event loop turning, so that the console stand-in
        // reads each block as it comes.
        const bool ended = QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, kWaitMs);
        EXPECT_TRUE(ended) << err().toStdString();
        // A crash gives -1, which cannot be mistaken for one of the exit codes the tests expect.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QProcess m_process;

private:
    QString m_out;
    QString m_err;
};

QStringList fast(const ConsoleStandIn& console, QStringList more = {})
{
    return QStringList{QStringLiteral("--port"),    console.port(),
                       QStringLiteral("--speed"),   QStringLiteral("1000"),
                       QStringLiteral("--spacing"), QStringLiteral("100")}
           + more;
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A call log file in `dir` holding `content`; its path.
QString writeLog(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    // Closed when the function returns, so the content is on disk before a phone is started with
    // the path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// The blocks a stats run must produce: the message 清除数据, the record messages in the given order,
// then 记录发送完. Two record messages therefore make four blocks.
QList<QByteArray> statsRun(const QStringList& recordMessages)
{
    QList<QByteArray> blocks{gbk(QStringLiteral("清除数据"))};
    for (const QString& text : recordMessages)
        blocks.append(gbk(text));
    blocks.append(gbk(QStringLiteral("记录发送完")));
    return blocks;
}

} // namespace

TEST(PhoneProcess, DialsAReceivedNumberAndSendsResumeAfterRingAndCall)
{
    // Declared before the phone in each test, so it is destroyed after it and the server stands
    // until the program has ended.
    ConsoleStandIn console;
    PhoneProcess phone({QStringLiteral("--port"), console.port(), QStringLiteral("--ring"), QStringLiteral("3"),
                        QStringLiteral("--call"), QStringLiteral("30"), QStringLiteral("--speed"),
                        QStringLiteral("100")});
    ASSERT_TRUE(console.waitForConnections(1));
    EXPECT_EQ(phone.waitForEvent(QStringLiteral("已连接")), QStringLiteral("127.0.0.1:") + console.port());
    console.dial(QStringLiteral("13800138000"));
    EXPECT_EQ(phone.waitForEvent(QStringLiteral("收到号码")), QStringLiteral("13800138000"));
    ASSERT_TRUE(console.waitForBlocks(1));
    // The GBK bytes of 恢复, written out so that this check does not lean on gbkFromUnicode.
    EXPECT_EQ(console.m_blocks, QList<QByteArray>{QByteArray::fromHex("BBD6B8B4")});
    // 3 s of ringing and 30 s of talk at a hundred times the speed.
    EXPECT_GE(console.m_blockTimes[0] - console.m_sentAt, 320);
    const QString record = phone.waitForEvent(QStringLiteral("通话记录"));
    // The record gives the call's length unscaled: 30, although the call took only 0.3 s of real
    // time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1 \\d\\d:\\d\\d:\\d\\d 13800138000,30$").arg(today()))
                    .match(record)
                    .hasMatch())
        << record.toStdString();
    EXPECT_EQ(phone.waitForEvent(QStringLiteral("发送")), QStringLiteral("恢复"));
}

TEST(PhoneProcess, ANumberThatComesDuringACallWaitsItsTurn)
{
    ConsoleStandIn console;
    PhoneProcess phone(fast(console, {QStringLiteral("--ring=0"), QStringLiteral("--call=300")}));
    ASSERT_TRUE(console.waitForConnections(1));
    console.dial(QStringLiteral("111"));
    // The second number must go out while the first call is on, so the test waits until that call
    // is answered. This also keeps the two numbers from arriving in one read.
    EXPECT_EQ(phone.waitForEvent(QStringLiteral("接通")), QStringLiteral("111"));
    console.dial(QStringLiteral("222"));
    EXPECT_EQ(phone.waitForEvent(QStringLiteral("排队")), QStringLiteral("222"));
    ASSERT_TRUE(console.waitForBlocks(2));
    // Queued calls run one after the other, so their resumes lie one call apart: 300 s at a
    // thousandfold speed is 300 ms, less 10 ms of leeway.
    EXPECT_GE(console.m_blockTimes[1] - console.m_blockTimes[0], 290);
    // The leading space and the line end pin the match to the end of a call record, so the other
    // lines that mention 111 do not count.
    const qsizetype first = phone.out().indexOf(QStringLiteral(" 111,300\n"));
    const qsizetype second = phone.out().indexOf(QStringLiteral(" 222,300\n"));
    EXPECT_TRUE(first > 0 && second > first) << phone.out().toStdString();
}

TEST(PhoneProcess, NoResumeLeavesItToTheResumeCommand)
{
    ConsoleStandIn console;
    PhoneProcess phone(
        fast(console, {QStringLiteral("--ring=0"), QStringLiteral("--call=1"), QStringLiteral("--no-resume")}));
    ASSERT_TRUE(console.waitForConnections(1));
    console.dial(QStringLiteral("13800138000"));
    // The record shows that the call is over, which is when a resume of the phone's own would be
    // due.
    phone.waitForEvent(QStringLiteral("通话记录"));
    // Markers sent after the call and after the command: a resume of the
    // phone's own, due when the call ended, would come between them.
    phone.type(QStringLiteral("send before"));
    ASSERT_TRUE(console.waitForBlocks(1));
    phone.type(QStringLiteral("resume"));
    phone.type(QStringLiteral("send after"));
    ASSERT_TRUE(console.waitForBlocks(3));
    // The extra parentheses keep the commas in the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(console.m_blocks, (QList<QByteArray>{"before", gbk(QStringLiteral("恢复")), "after"}));
}

TEST(PhoneProcess, ResumeDelayHoldsBackTheResume)
{
    ConsoleStandIn console;
    PhoneProcess phone(fast(
        console, {QStringLiteral("--ring=0"), QStringLiteral("--call=0"), QStringLiteral("--resume-delay=400")}));
    ASSERT_TRUE(console.waitForConnections(1));
    console.dial(QStringLiteral("13800138000"));
    ASSERT_TRUE(console.waitForBlocks(1));
    EXPECT_EQ(console.m_blocks, QList<QByteArray>{gbk(QStringLiteral("恢复"))});
    // Without ringing or talk the delay is the whole wait: 400 s at a thousandfold speed is 400
    // ms, less 10 ms of leeway.
    EXPECT_GE(console.m_blockTimes[0] - console.m_sentAt, 390);
}

TEST(PhoneProcess, StatsRunAfterTheCallsArrivesAsSeparateBlocksInOrder)
{
    ConsoleStandIn console;
    // The pattern NY leaves the first call unanswered and has the second answered, which gives
    // records of 0 and 45 seconds. The stats run is due after the second call.
    PhoneProcess phone(fast(console, {QStringLiteral("--ring=1"), QStringLiteral("--call=45"),
                                      QStringLiteral("--answer-pattern=NY"), QStringLiteral("--stats-after=2")}));
    ASSERT_TRUE(console.waitForConnections(1));
    console.dial(QStringLiteral("13800138000"));
    // Waits for the first call's resume, so the second number does not have to queue.
    ASSERT_TRUE(console.waitForBlocks(1));
    console.dial(QStringLiteral("13900139000"));
    ASSERT_TRUE(console.waitForBlocks(6));
    // The times in the records are not known beforehand, so the records are taken from the phone's
    // output and used to build the expected blocks.
    const QStringList records = [&] {
        static const QRegularExpression logged(QStringLiteral(" 通话记录 (.*)$"),
                                               QRegularExpression::MultilineOption);
        QStringList found;
        for (const auto& m : logged.globalMatch(phone.out()))
            found.append(m.captured(1));
        return found;
    }();
    // ASSERT, because the next lines index into the list.
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(records[0].startsWith(today()) && records[0].endsWith(QStringLiteral(" 13800138000,0")));
    EXPECT_TRUE(records[1].startsWith(today()) && records[1].endsWith(QStringLiteral(" 13900139000,45")));
    const QByteArray resume = gbk(QStringLiteral("恢复"));
    QList<QByteArray> expected{resume};
    expected += statsRun({QStringLiteral("呼出") + records[0], QStringLiteral("呼出") + records[1]});
    // The second call's resume comes behind the stats run, which makes six blocks: 1 + 4 + 1.
    expected.append(resume);
    ASSERT_TRUE(console.waitForBlocks(expected.size()));
    EXPECT_EQ(console.m_blocks, expected);
}

TEST(PhoneProcess, ReplaysALoadedLogAsSoonAsConnected)
{
    ConsoleStandIn console;
    QTemporaryDir dir;
    // The file is in UTF-8 while the blocks must arrive in GBK. The second line has a name before
    // its number, which has to come through in the record message.
    const QString path = writeLog(dir, QStringLiteral("calls.txt"),
                                  "2026-12-18 10:00:00 13800138000,95\n2026-12-18 10:03:00 王先生 13900139000,0\n");
    // With 0 calls to wait for, the run must start without any number being dialled.
    PhoneProcess phone(
        fast(console, {QStringLiteral("--log"), path, QStringLiteral("--stats-after"), QStringLiteral("0")}));
    const QList<QByteArray> expected = statsRun({QStringLiteral("呼出2026-12-18 10:00:00 13800138000,95"),
                                                 QStringLiteral("呼出2026-12-18 10:03:00 王先生 13900139000,0")});
    ASSERT_TRUE(console.waitForBlocks(expected.size()));
    EXPECT_EQ(console.m_blocks, expected);
    EXPECT_EQ(phone.waitForEvent(QStringLiteral("载入记录")), QStringLiteral("2"));
}

TEST(PhoneProcess, StdinCommandsSendStatsRawTextAndResumeThenQuit)
{
    ConsoleStandIn console;
    QTemporaryDir dir;
    const QString path =
        writeLog(dir, QStringLiteral("calls.txt"), "A 2026-12-18,1\nB 2026-12-18,2\nC 2026-12-18,3\n");
    // Three records at two per message make two messages: the first joins two records with nothing
    // between them, the second holds the one left over.
    PhoneProcess phone(fast(console, {QStringLiteral("--log"), path, QStringLiteral("--records-per-message=2")}));
    ASSERT_TRUE(console.waitForConnections(1));
    phone.waitForEvent(QStringLiteral("已连接"));
    phone.type(QStringLiteral("stats"));
    // The doubled backslashes send a literal \r\n as typed characters; the phone has to turn them
    // into the bytes 0D 0A.
    phone.type(QStringLiteral("send 清除数据\\r\\n"));
    phone.type(QStringLiteral("resume"));
    // Typed without waiting for the earlier messages, so quitting must not drop what is still to
    // be sent.
    phone.type(QStringLiteral("quit"));
    QList<QByteArray> expected =
        statsRun({QStringLiteral("呼出A 2026-12-18,1呼出B 2026-12-18,2"), QStringLiteral("呼出C 2026-12-18,3")});
    expected += {QByteArray::fromHex("C7E5B3FDCAFDBEDD0D0A"), QByteArray::fromHex("BBD6B8B4")};
    ASSERT_TRUE(console.waitForBlocks(expected.size()));
    EXPECT_EQ(console.m_blocks, expected);
    EXPECT_EQ(phone.waitForExit(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.m_closed == 1; }, kWaitMs));
}

TEST(PhoneProcess, ConsoleGoingAwayIsReportedAndEndsTheProgram)
{
    ConsoleStandIn console;
    PhoneProcess phone(fast(console));
    ASSERT_TRUE(console.waitForConnections(1));
    phone.waitForEvent(QStringLiteral("已连接"));
    console.m_connections.back()->close();
    // Losing the console has its own exit code, 4, apart from 3 for no connection at all and 2 for
    // bad arguments or log files.
    EXPECT_EQ(phone.waitForExit(), 4);
    EXPECT_TRUE(phone.err().contains(QStringLiteral("went away"))) << phone.err().toStdString();
}

TEST(PhoneProcess, ReconnectsWhenAskedTo)
{
    ConsoleStandIn console;
    PhoneProcess phone(fast(console, {QStringLiteral("--reconnect")}));
    ASSERT_TRUE(console.waitForConnections(1));
    console.m_connections.back()->close();
    // The closed connection still counts, so 2 means one new connection.
    ASSERT_TRUE(console.waitForConnections(2));
    EXPECT_EQ(phone.m_process.state(), QProcess::Running);
    // The loss is reported even though the program goes on.
    EXPECT_TRUE(phone.err().contains(QStringLiteral("went away"))) << phone.err().toStdString();
    console.dial(QStringLiteral("10086"));
    EXPECT_EQ(phone.waitForEvent(QStringLiteral("收到号码")), QStringLiteral("10086"));
}

TEST(PhoneProcess, NoConsoleToConnectToEndsWithAMessage)
{
    quint16 port = 0;
    {
        // Borrows a free port and gives it up at the end of the block, so the phone is pointed at
        // a port where nothing listens any more.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    PhoneProcess phone({QStringLiteral("--port"), QString::number(port)});
    EXPECT_EQ(phone.waitForExit(), 3);
    EXPECT_TRUE(phone.err().contains(QStringLiteral("cannot connect to the console at 127.0.0.1:%1").arg(port)))
        << phone.err().toStdString();
}

TEST(PhoneProcess, HelpListsOptionsAndCommands)
{
    // No console is set up here: the help must come out and the program end with 0 without one.
    PhoneProcess phone({QStringLiteral("--help")});
    EXPECT_EQ(phone.waitForExit(), 0);
    for (const char* word : {"--port",
                             "--ring",
                             "--call",
                             "--unanswered",
                             "--answer-pattern",
                             "--seed",
                             "--speed",
                             "--resume-delay",
                             "--no-resume",
                             "--spacing",
                             "--records-per-message",
                             "--stats-after",
                             "--log",
                             "--reconnect",
                             "stats",
                             "resume",
                             "send TEXT",
                             "quit",
                             "help",
                             "Exit status"})
        EXPECT_TRUE(phone.out().contains(QString::fromUtf8(word))) << word;
}

TEST(PhoneProcess, BadCommandLinesAndLogFilesExitBeforeConnecting)
{
    ConsoleStandIn console;
    QTemporaryDir dir;
    const QString broken = writeLog(dir, QStringLiteral("broken.txt"), "2026-12-18 呼叫转移,5\n");
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    // `says` is a piece of the error output that tells the cases apart, since they share exit code
    // 2.
    const struct {
        QStringList arguments;
        QString says;
    } cases[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("bogus")},
        {{QStringLiteral("--call=9-1")}, QStringLiteral("--call")},
        {{QStringLiteral("--log"), missing}, QStringLiteral("cannot read the log file")},
        {{QStringLiteral("--log"), broken}, QStringLiteral("line 1")},
    };
    for (const auto& c : cases) {
        // The port is that of a listening console, so a phone that went on despite the error could
        // connect and would be noticed below.
        PhoneProcess phone(QStringList{QStringLiteral("--port"), console.port()} + c.arguments);
        EXPECT_EQ(phone.waitForExit(), 2) << c.says.toStdString();
        EXPECT_TRUE(phone.err().contains(c.says)) << phone.err().toStdString();
    }
    // Each program has ended: a connection it had made would be accepted by
    // now or be waiting in the listening socket's queue.
    EXPECT_TRUE(console.m_connections.isEmpty());
    EXPECT_FALSE(console.hasConnectionWaiting());
}
