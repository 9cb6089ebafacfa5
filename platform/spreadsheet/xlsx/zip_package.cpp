/*
 * Opens a zip archive from a file or from memory and streams single parts to a callback in bounded
 * pieces. Opening must succeed before parts are read; it also checks the number of entries.
 * readPart finds the entry, tests its declared size against the limits, then inflates it while
 * counting the real bytes. The running total is shared by all reads on one package, so reading a
 * part twice counts twice.
 */
#include "platform/spreadsheet/xlsx/zip_package.h"

#include <QFile>

#include <zip.h>

namespace quorvel::spreadsheet::xlsx {

namespace {

constexpr qsizetype kChunkBytes = 64 * 1024;

QString zipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

IoResult openFailure(zip_error_t* error)
{
    // Sorts libzip's codes by what the user can do about them: the content is not a sound archive,
    // the file could not be read, or memory ran out.
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return IoResult::failure(QStringLiteral("文件已损坏或不完整，不是有效的.xlsx工作簿"));
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        return IoResult::failure(QStringLiteral("无法读取文件：%1").arg(zipErrorText(error)));
    case ZIP_ER_MEMORY:
        return IoResult::failure(QStringLiteral("内存不足，无法读取工作簿"));
    default:
        return IoResult::failure(damagedPackageMessage(zipErrorText(error)));
    }
}

} // namespace

QString damagedPackageMessage(const QString& detail)
{
    return QStringLiteral("工作簿已损坏，无法读取（%1）").arg(detail);
}

ZipPackage::ZipPackage(const ReadLimits& limits) : m_limits(limits) {}

ZipPackage::~ZipPackage()
{
    // Discarding releases the archive without writing anything back.
    if (m_zip)
        zip_discard(m_zip);
}

IoResult ZipPackage::openFile(const QString& path)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        // zip_open reports a bare code, which is wrapped in an error object so that openFailure
        // serves both ways of opening.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const IoResult result = openFailure(&error);
        zip_error_fini(&error);
        return result;
    }
    return checkEntryCount();
}

IoResult ZipPackage::openMemory(const QByteArray& data)
{
    if (data.size() > m_limits.maxFileBytes)
        return IoResult::failure(QStringLiteral("文件太大，无法读取"));
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip neither copies it nor frees it.
    zip_source_t* source =
        zip_source_buffer_create(data.constData(), static_cast<zip_uint64_t>(data.size()), 0, &error);
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    // A successful open takes over the source; after a failed one it still belongs to this
    // function and has to be freed.
    if (source && !m_zip)
        zip_source_free(source);
    // The message is built before zip_error_fini, since openFailure reads from the error.
    IoResult result = m_zip ? IoResult::success() : openFailure(&error);
    zip_error_fini(&error);
    return result ? checkEntryCount() : result;
}

IoResult ZipPackage::checkEntryCount()
{
    // A count equal to the limit passes. On failure the archive stays open until the destructor
    // discards it.
    if (zip_get_num_entries(m_zip, 0) > m_limits.maxEntries)
        return IoResult::failure(
            QStringLiteral("工作簿包含的部件过多（超过%1个），无法读取").arg(m_limits.maxEntries));
    return IoResult::success();
}

qint64 ZipPackage::locate(const QString& partName) const
{
    // Part names compare without regard to case; the exact spelling is the fast path.
    const QByteArray name = partName.toUtf8();
    const zip_int64_t index = zip_name_locate(m_zip, name.constData(), ZIP_FL_ENC_GUESS);
    return index >= 0 ? index : zip_name_locate(m_zip, name.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

bool ZipPackage::contains(const QString& partName) const
{
    return m_zip && locate(partName) >= 0;
}

IoResult ZipPackage::readPart(const QString& partName, const ChunkSink& sink)
{
    const qint64 index = locate(partName);
    if (index < 0)
        return IoResult::failure(damagedPackageMessage(QStringLiteral("缺少部件 %1").arg(partName)));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return IoResult::failure(damagedPackageMessage(partName));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return IoResult::failure(QStringLiteral("工作簿中的部件 %1 已加密，无法读取").arg(partName));
    // The clamp keeps a huge unsigned size from turning negative in the cast and so slipping under
    // the limits.
    const qint64 declared = static_cast<qint64>(std::min<zip_uint64_t>(stat.size, INT64_MAX));
    // Compared with what is left of the total: with a limit of 100 and 70 already inflated, a part
    // declaring 40 is refused because 40 > 30.
    if (declared > m_limits.maxPartBytes || declared > m_limits.maxTotalBytes - m_inflatedTotal)
        return IoResult::failure(QStringLiteral("工作簿过大（部件 %1 解压后超出上限），无法读取").arg(partName));

    zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(m_zip));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_WRONGPASSWD)
            return IoResult::failure(QStringLiteral("工作簿中的部件 %1 已加密，无法读取").arg(partName));
        if (code == ZIP_ER_COMPNOTSUPP)
            return IoResult::failure(QStringLiteral("工作簿使用了不支持的压缩方式，无法读取"));
        return IoResult::failure(damagedPackageMessage(partName));
    }

    QByteArray buffer(kChunkBytes, Qt::Uninitialized);
    qint64 inflated = 0;
    IoResult result = IoResult::success();
    for (;;) {
        // Ask for one byte beyond the declared size, so an overlong part shows itself.
        const qint64 room = std::min<qint64>(kChunkBytes, declared + 1 - inflated);
        // With 100000 bytes declared, the first request is for 65536 and, once those arrive, the
        // next for 34465, one more than remains. The room never falls to 0, because the loop ends
        // as soon as the declared size is exceeded.
        const zip_int64_t got = zip_fread(file, buffer.data(), static_cast<zip_uint64_t>(room));
        if (got < 0) {
            result = IoResult::failure(damagedPackageMessage(partName));
            break;
        }
        inflated += got;
        m_inflatedTotal += got;
        // Tested before the sink is called, so the piece that crosses the declared size is never
        // passed on.
        if (inflated > declared) {
            result = IoResult::failure(
                damagedPackageMessage(QStringLiteral("部件 %1 的实际大小与声明不符").arg(partName)));
            break;
        }
        // A sink that declines more still leaves a successful result; the caller has to remember
        // why it stopped, as parseXmlPart does with its own flag.
        if (got == 0 || !sink(buffer.constData(), static_cast<qsizetype>(got)))
            break;
    }
    zip_fclose(file);
    return result;
}

} // namespace quorvel::spreadsheet::xlsx
