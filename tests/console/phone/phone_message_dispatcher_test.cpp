#include "console/phone/phone_message_dispatcher.h"

#include "console/phone/call_stats.h"
#include "tests/platform/text/text_printing.h"
#include "tests/support/fakes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QByteArray gbkBytes(const char* utf8)
{
    return gbk(utf8).bytes();
}

// A phone on a real loopback connection. Every read of the server side is
// one data event for the dispatcher. channelReadyRead is used because Qt
// does not emit readyRead again while a slot connected to it is running,
// and a records message lets events run while it is split.
class PhoneMessagesOverTcp : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            m_peer = m_server.nextPendingConnection();
            QObject::connect(m_peer, &QTcpSocket::channelReadyRead, m_peer, [this] { onRead(); });
        });
        m_phone.connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_peer.isNull(); }, 5000));
    }

    void onRead()
    {
        const QByteArray bytes = m_peer->readAll();
        if (bytes.isEmpty())
            return;
        m_received += bytes.size();
        ++m_reads;
        m_dispatcher.onPhoneData(bytes);
    }

    // Sends and waits until the server has read every byte of it.
    void send(const QByteArray& bytes)
    {
        const qint64 target = m_received + bytes.size();
        m_phone.write(bytes);
        m_phone.flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_received >= target; }, 5000));
    }

    qint32 total() const { return m_stats.totalDialled(); }

    std::function<void()> m_duringSplit = [] {};
    test::FakeMessageBoxes m_boxes;
    CallStats m_stats{[] { return QDate(2019, 10, 8); }, m_boxes,
                      [this] {
                          m_duringSplit();
                          QCoreApplication::processEvents();
                      }};
    int m_resumes = 0;
    PhoneMessageDispatcher m_dispatcher{m_stats, [this] { ++m_resumes; }};
    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
    QTcpSocket m_phone;
    qint64 m_received = 0;
    int m_reads = 0;
};

const char kThreeRecords[] = "呼出a,2019-10-08,0\r\n呼出b,2019-10-08,95\r\n呼出c,2019-10-08,130";

} // namespace

TEST_F(PhoneMessagesOverTcp, RecognisesOnlyTheExactControlTexts)
{
    send(gbkBytes(kThreeRecords));
    EXPECT_EQ(total(), 3);
    send(gbkBytes("清除数据\r\n"));
    EXPECT_EQ(total(), 3);
    send(gbkBytes("清除数据"));
    EXPECT_EQ(total(), 0);

    send(gbkBytes("恢复") + QByteArray("\0junk", 5));
    EXPECT_EQ(m_resumes, 1);
    send(QByteArray("\0", 1) + gbkBytes("恢复"));
    send(gbkBytes(" 恢复"));
    EXPECT_EQ(m_resumes, 1);

    send(gbkBytes("记录发送完"));
    ASSERT_EQ(m_boxes.boxes.size(), 1);
    EXPECT_EQ(m_boxes.boxes[0].title, QStringLiteral("2019年10月8日通话数统计："));
    // The open box holds nothing back.
    send(gbkBytes("恢复"));
    EXPECT_EQ(m_resumes, 2);
}

TEST_F(PhoneMessagesOverTcp, TwoMessagesInOneReadHaveNeitherEffect)
{
    send(gbkBytes("记录发送完恢复"));
    EXPECT_EQ(m_reads, 1);
    EXPECT_TRUE(m_boxes.boxes.isEmpty());
    EXPECT_EQ(m_resumes, 0);
}

TEST_F(PhoneMessagesOverTcp, AMessageSplitOverTwoReadsHasNoEffect)
{
    const QByteArray resume = gbkBytes("恢复");
    send(resume.left(2));
    send(resume.mid(2));
    EXPECT_EQ(m_reads, 2);
    EXPECT_EQ(m_resumes, 0);
}

TEST_F(PhoneMessagesOverTcp, RecordsAfterOtherTextAreCounted)
{
    send(gbkBytes("记录发送\r\n呼出a,2019-10-08,100"));
    EXPECT_EQ(total(), 1);
    EXPECT_EQ(m_stats.over90(), 1);
}

TEST_F(PhoneMessagesOverTcp, AReportArrivingMidSplitShowsThatMessagesRecords)
{
    bool sent = false;
    m_duringSplit = [&] {
        if (sent)
            return;
        sent = true;
        const int readsBefore = m_reads;
        m_phone.write(gbkBytes("记录发送完"));
        m_phone.flush();
        // Delivered right here, inside the split.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_reads > readsBefore; }, 5000));
        EXPECT_TRUE(m_boxes.boxes.isEmpty());
    };
    send(gbkBytes(kThreeRecords));
    ASSERT_TRUE(sent);
    ASSERT_EQ(m_boxes.boxes.size(), 1);
    EXPECT_EQ(m_boxes.boxes[0].text,
              QStringLiteral("总拨出电话：3\r\n未接通数：1\r\n大于90秒数：2\r\n大于120秒数：1"));
}

TEST_F(PhoneMessagesOverTcp, MessagesArrivingMidSplitTakeEffectInOrder)
{
    send(gbkBytes("呼出x,2019-10-08,5"));
    int step = 0;
    m_duringSplit = [&] {
        if (step >= 3)
            return;
        // A clear, then a second records message, then a resume.
        const char* next[] = {"清除数据", "呼出d,2019-10-08,91", "恢复"};
        const int readsBefore = m_reads;
        m_phone.write(gbkBytes(next[step++]));
        m_phone.flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_reads > readsBefore; }, 5000));
        EXPECT_EQ(m_resumes, 0);
    };
    send(gbkBytes(kThreeRecords));
    EXPECT_EQ(step, 3);
    // The clear came after the three records, the fourth record after it.
    EXPECT_EQ(total(), 1);
    EXPECT_EQ(m_stats.over90(), 1);
    EXPECT_EQ(m_resumes, 1);
}
