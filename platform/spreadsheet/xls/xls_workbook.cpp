#include "platform/spreadsheet/xls/xls_workbook.h"

#include "platform/spreadsheet/xls/cfb_reader.h"
#include "platform/spreadsheet/xls/old_biff_reader.h"
#include "platform/spreadsheet/xls/xls_errors.h"
#include "platform/spreadsheet/xls/xls_globals_reader.h"
#include "platform/spreadsheet/xls/xls_sheet_reader.h"
#include "platform/spreadsheet/xls/xls_workbook_writer.h"

#include <QFile>

namespace quorvel::spreadsheet::xls {

namespace {

IoResult withPath(IoResult result, const QString& path)
{
    if (!result)
        result.error = QStringLiteral("%1：%2").arg(result.error, path);
    return result;
}

// BIFF8 keeps its cells in "Workbook", BIFF5 in "Book".
IoResult workbookStream(CfbReader* cfb, QByteArray* stream)
{
    if (cfb->hasStream(QStringLiteral("EncryptionInfo")) || cfb->hasStream(QStringLiteral("EncryptedPackage")))
        return IoResult::failure(errors::passwordProtectedPackage());
    for (const QString& name : {QStringLiteral("Workbook"), QStringLiteral("Book")}) {
        if (cfb->hasStream(name))
            return cfb->readStream(name, stream);
    }
    return IoResult::failure(errors::notAWorkbook());
}

} // namespace

IoResult readFirstSheetFromBytes(const QByteArray& file, int columns, const RowSink& sink, const ReadLimits& limits)
{
    if (OldBiffReader::looksLikeOldBiff(file))
        return OldBiffReader(file, columns, limits).read(sink);
    CfbReader cfb(file, limits);
    if (IoResult opened = cfb.open(); !opened)
        return opened;
    QByteArray stream;
    if (IoResult found = workbookStream(&cfb, &stream); !found)
        return found;
    // An Excel 4.0 workbook put in a Compound File by another program.
    if (OldBiffReader::looksLikeOldBiff(stream))
        return OldBiffReader(stream, columns, limits).read(sink);
    XlsGlobals globals;
    if (IoResult read = XlsGlobalsReader(stream, limits).read(&globals); !read)
        return read;
    return XlsSheetReader(stream, globals, columns, limits).read(globals.firstSheetOffset, sink);
}

bool isOldBiffFile(const QByteArray& head)
{
    return OldBiffReader::looksLikeOldBiff(head);
}

IoResult readFirstSheet(const QString& path, int columns, const RowSink& sink, const ReadLimits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IoResult::failure(QStringLiteral("无法打开文件：%1").arg(path));
    if (file.size() > limits.maxFileBytes)
        return IoResult::failure(QStringLiteral("文件太大，无法读取：%1").arg(path));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return IoResult::failure(QStringLiteral("无法读取文件：%1").arg(path));
    return withPath(readFirstSheetFromBytes(bytes, columns, sink, limits), path);
}

IoResult writeWorkbook(const QString& path, int rows, int columns, const CellSource& cell)
{
    QFile file(path);
    // Unbuffered: the stream, megabytes already in memory, goes to the file
    // as it is instead of through QFile's buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return IoResult::failure(QStringLiteral("无法保存：不能写入文件 %1").arg(path));
    IoResult written = XlsWorkbookWriter(rows, columns, cell).write(&file);
    if (written && !file.flush())
        written = IoResult::failure(QStringLiteral("无法保存：写入文件 %1 失败（磁盘已满？）").arg(path));
    file.close();
    if (written && file.error() != QFileDevice::NoError)
        written = IoResult::failure(QStringLiteral("无法保存：写入文件 %1 失败（磁盘已满？）").arg(path));
    return written;
}

} // namespace quorvel::spreadsheet::xls
