/*
 * Makes call records as text and gathers them in one list, in the order they are added. Records
 * come in one at a time through append, which does not check them, or from a file through
 * loadFile, which checks every line first. Formatting replaces unusable characters in the number,
 * while loading rejects the whole file.
 */
#include "companion/call_log.h"

#include "platform/text/gbk_codec.h"

#include <QFile>
#include <QStringDecoder>

namespace quorvel::companion {

QString CallLog::formatRecord(const QDateTime& start, const QString& number, int seconds)
{
    // For example "2019-10-08 10:00:00 13800138000,35" for a 35-second call.
    return start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + cleanNumber(number)
           + QLatin1Char(',') + QString::number(seconds);
}

QString CallLog::cleanNumber(const QString& number)
{
    QString clean = number;
    for (QChar& c : clean) {
        if (c == QChar(0x547C) || c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return clean;
}

void CallLog::append(const QString& record)
{
    m_records.append(record);
}

namespace {

QString checkRecord(const QString& line)
{
    if (line.contains(QChar(0x547C)))
        return QStringLiteral("it holds 呼, which would end the record early");
    // A character that GBK lacks does not survive the trip there and back, so the line comes out
    // different.
    if (unicodeFromGbk(gbkFromUnicode(line)) != line)
        return QStringLiteral("it holds characters that GBK cannot carry");
    return {};
}

} // namespace

IoResult CallLog::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IoResult::failure(QStringLiteral("cannot read the log file %1: %2").arg(path, file.errorString()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        return IoResult::failure(QStringLiteral("the log file %1 is not UTF-8 text").arg(path));
    // Kept apart from m_records until every line has passed, so a bad line near the end adds
    // nothing.
    QStringList loaded;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (const QString fault = checkRecord(line); !fault.isEmpty()) {
            // Blank lines are counted too, so the number matches what an editor shows.
            return IoResult::failure(QStringLiteral("%1 line %2 cannot be sent as a call record: %3")
                                         .arg(path, QString::number(i + 1), fault));
        }
        loaded.append(line);
    }
    m_records += loaded;
    return IoResult::success();
}

} // namespace quorvel::companion
