#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvel::spreadsheet::xls {

// Reads streams out of a Compound File (the OLE container of .xls files and
// of password-protected OOXML packages) held in memory. Every sector index,
// chain and size is checked against the file before it is used, so a
// hostile file ends in a failed result rather than a crash, a hang or a huge
// allocation.
class CfbReader {
public:
    CfbReader(const QByteArray& file, const ReadLimits& limits);

    // Parses the header, the allocation tables and the directory.
    IoResult open();

    // Whether the root storage holds a stream of this name (any case).
    bool hasStream(const QString& name) const;
    // Reads that stream whole. Not ok, with an empty message, when it is
    // absent.
    IoResult readStream(const QString& name, QByteArray* out);

private:
    bool parse();
    bool copyStream(const QString& name, QByteArray* out);
    struct Entry {
        QString name;
        quint8 type = 0;
        quint32 left = 0;
        quint32 right = 0;
        quint32 child = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    bool fail(const QString& message);
    const char* sectorData(quint32 sector, qsizetype* available) const;
    bool chain(const std::vector<quint32>& table, quint32 start, quint32 limit, qsizetype needed,
               std::vector<quint32>* out);
    bool readChain(quint32 start, std::vector<quint32>* out) { return chain(m_fat, start, m_sectorCount, -1, out); }
    bool gatherFatSectors(quint32 fatCount, quint32 firstDifat, std::vector<quint32>* out);
    bool loadFat(const std::vector<quint32>& fatSectors);
    bool loadTable(quint32 start, std::vector<quint32>* table);
    bool loadDirectory(quint32 firstSector);
    bool loadMiniStream();
    bool copySectors(const std::vector<quint32>& sectors, qsizetype size, QByteArray* out);
    bool copyMiniSectors(const std::vector<quint32>& sectors, qsizetype size, QByteArray* out);
    void collectRootChildren();
    int findStream(const QString& name) const;

    const QByteArray& m_file;
    ReadLimits m_limits;
    QString m_error; // why the last open() or readStream() failed
    int m_majorVersion = 3;
    qsizetype m_sectorSize = 512;
    quint32 m_sectorCount = 0;
    quint32 m_firstMiniFat = 0;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    std::vector<Entry> m_entries;
    std::vector<int> m_rootChildren;
    QByteArray m_miniStream;
    bool m_miniLoaded = false;
    qint64 m_bytesRead = 0;
};

} // namespace quorvel::spreadsheet::xls
