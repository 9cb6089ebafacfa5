#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QByteArray>

#include <functional>

struct zip;

namespace quorvel::spreadsheet::xlsx {

// A zip package opened for reading, whose parts are streamed out under the
// read limits. The declared size of a part is not trusted: the inflated bytes
// are counted, so a part that inflates beyond it (a zip bomb) is refused.
class ZipPackage {
public:
    // Receives a part's bytes piece by piece; returning false ends the read early.
    using ChunkSink = std::function<bool(const char* data, qsizetype size)>;

    explicit ZipPackage(const ReadLimits& limits);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    IoResult openFile(const QString& path);
    // `data` must stay alive and unchanged while the package is open.
    IoResult openMemory(const QByteArray& data);

    bool contains(const QString& partName) const;
    IoResult readPart(const QString& partName, const ChunkSink& sink);
    const ReadLimits& limits() const { return m_limits; }

private:
    IoResult checkEntryCount();
    qint64 locate(const QString& partName) const;

    ReadLimits m_limits;
    zip* m_zip = nullptr;
    qint64 m_inflatedTotal = 0;
};

// The operator's message for a package whose content cannot be made sense of.
QString damagedPackageMessage(const QString& detail);

} // namespace quorvel::spreadsheet::xlsx
