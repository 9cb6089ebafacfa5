/*
 * Chooses between the .xls and .xlsx code for reading and for writing a workbook. Reading goes by
 * content: readFirstSheet checks that the file exists and is not too large, sniffFormat looks at
 * its first bytes, and the matching reader feeds the sink. Writing goes by name: writeWorkbook has
 * a writer fill a temporary file beside the target and renames it over the target as the last step
 * that can fail.
 */
#include "platform/spreadsheet/workbook_file.h"

#include "platform/spreadsheet/xls/xls_workbook.h"
#include "platform/spreadsheet/xlsx/xlsx_workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace quorvel::spreadsheet {

WorkbookFormat sniffFormat(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return WorkbookFormat::Unknown;
    // A shorter file gives fewer than 8 bytes; it can still match the 4-byte zip mark, but not the
    // 8-byte Compound File one.
    const QByteArray head = file.read(8);
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return WorkbookFormat::Xlsx;
    if (head == QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return WorkbookFormat::Xls;
    // Excel 2.x-4.0 saved a bare record stream, no Compound File around it.
    if (xls::isOldBiffFile(head))
        return WorkbookFormat::Xls;
    return WorkbookFormat::Unknown;
}

IoResult readFirstSheet(const QString& path, int columns, const RowSink& sink, const ReadLimits& limits)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return IoResult::failure(QStringLiteral("文件不存在：%1").arg(path));
    if (info.size() > limits.maxFileBytes)
        return IoResult::failure(QStringLiteral("文件太大，无法读取：%1").arg(path));
    switch (sniffFormat(path)) {
    case WorkbookFormat::Xlsx:
        return xlsx::readFirstSheet(path, columns, sink, limits);
    case WorkbookFormat::Xls:
        return xls::readFirstSheet(path, columns, sink, limits);
    case WorkbookFormat::Unknown:
        break;
    }
    return IoResult::failure(QStringLiteral("不是Excel工作簿（.xls或.xlsx）：%1").arg(path));
}

IoResult writeWorkbook(const QString& path, int rows, int columns, const CellSource& cell)
{
    const QFileInfo target(path);
    if (target.isDir())
        return IoResult::failure(QStringLiteral("无法保存：%1 是一个文件夹").arg(path));
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        return IoResult::failure(QStringLiteral("无法保存：文件夹不存在：%1").arg(folder.path()));

    const bool asXlsx = path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    // 65536 rows pass and 65537 fail, before the folder is touched.
    if (!asXlsx && rows > kXlsMaxRows)
        return IoResult::failure(
            QStringLiteral("表格有%1行，.xls工作表最多只能保存%2行，请保存为.xlsx").arg(rows).arg(kXlsMaxRows));

    // Reserve a unique name next to the target; the writers open it by name.
    QTemporaryFile temp(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    // Until the rename succeeds, each early return deletes the temporary file through this
    // object's destructor.
    temp.setAutoRemove(true);
    if (!temp.open())
        return IoResult::failure(QStringLiteral("无法保存：不能在 %1 中写入文件").arg(folder.path()));
    const QString tempPath = temp.fileName();
    temp.close();

    const IoResult written = asXlsx ? xlsx::writeWorkbook(tempPath, rows, columns, cell)
                                    : xls::writeWorkbook(tempPath, rows, columns, cell);
    if (!written)
        return written;

    // QFile::rename refuses to replace an existing file, while POSIX rename swaps it in one step.
    // That needs both names on one file system, hence the temporary file in the target folder.
    const QByteArray from = QFile::encodeName(tempPath);
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0)
        return IoResult::failure(QStringLiteral("无法保存：%1").arg(path));
    temp.setAutoRemove(false);
    // QTemporaryFile creates its file for the owner alone, and the rename carries that over, so
    // the usual read rights are granted here.
    QFile::setPermissions(target.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return IoResult::success();
}

} // namespace quorvel::spreadsheet
