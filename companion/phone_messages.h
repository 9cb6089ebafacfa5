#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::companion {

// The messages the phone sends, as the GBK bytes that go on the wire. The
// console has no framing, so each message is written on its own.
QByteArray resumeMessage();
QByteArray clearStatsMessage();
QByteArray recordsDoneMessage();

// A whole statistics run: 清除数据, the records as "呼出" + record, at most
// recordsPerMessage of them in each message, then 记录发送完.
QList<QByteArray> statsRunMessages(const QStringList& records, int recordsPerMessage);

// The text of the stdin command send: GBK, with \r \n \t \0 \\ and \xHH
// escapes so that a test can also send line ends, zero bytes and raw bytes.
// Empty when the escapes are malformed.
std::optional<QByteArray> sendCommandBytes(const QString& text);

// A message as one output line: control characters written as escapes.
QString displayText(const QByteArray& message);

} // namespace quorvel::companion
