/*
 * Lays out a Compound File holding one stream and writes it front to back, with no seeking.
 * planLayout() first fixes how many sectors each part takes; the functions that build the header,
 * allocation sectors and directory sector then derive sector numbers from that one Layout. write()
 * must therefore emit the parts in the order Layout assumes: header, allocation table, DIFAT,
 * stream, directory.
 */
#include "platform/spreadsheet/xls/cfb_writer.h"

#include "platform/spreadsheet/xls/cfb_format.h"

#include <QBuffer>
#include <QIODevice>

#include <vector>

namespace quorvel::spreadsheet::xls {

using namespace cfb;

namespace {

constexpr quint32 kSectorSize = 512;
constexpr quint32 kEntriesPerSector = kSectorSize / 4;
constexpr quint32 kDifatPerSector = kEntriesPerSector - 1;

// Sector numbers count from 0 just after the header, so the allocation table starts at sector 0
// and each part's first sector is the sum of the counts before it. The directory takes one sector,
// the last.
struct Layout {
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    quint32 streamSectors = 0;
    quint32 firstStream() const { return fatSectors + difatSectors; }
    quint32 directory() const { return firstStream() + streamSectors; }
    quint32 total() const { return directory() + 1; }
};

// The allocation table must also map its own sectors and the DIFAT sectors
// that list it, so the counts are grown together until they settle.
Layout planLayout(quint32 streamBytes)
{
    Layout l;
    l.streamSectors = (streamBytes + kSectorSize - 1) / kSectorSize;
    // The counts never shrink between passes, so the loop settles. With 127 stream sectors, the
    // first pass sees 128 sectors and plans one table sector; the second sees 129 and needs two;
    // the third sees 130, still two, and returns.
    for (;;) {
        const quint32 fat = (l.total() + kEntriesPerSector - 1) / kEntriesPerSector;
        const quint32 difat = fat > quint32(kHeaderDifatEntries)
                                  ? (fat - kHeaderDifatEntries + kDifatPerSector - 1) / kDifatPerSector
                                  : 0;
        if (fat == l.fatSectors && difat == l.difatSectors)
            return l;
        l.fatSectors = fat;
        l.difatSectors = difat;
    }
}

QByteArray header(const Layout& l)
{
    QByteArray h(kHeaderSize, '\0');
    char* p = h.data();
    std::memcpy(p, kMagic, sizeof kMagic);
    putU16(p + 0x18, 0x003E);
    putU16(p + 0x1A, 3);
    putU16(p + 0x1C, 0xFFFE);
    putU16(p + 0x1E, 9);
    putU16(p + 0x20, 6);
    putU32(p + 0x2C, l.fatSectors);
    putU32(p + 0x30, l.directory());
    putU32(p + 0x38, kMiniStreamCutoff);
    putU32(p + 0x3C, kEndOfChain);
    putU32(p + 0x44, l.difatSectors ? l.fatSectors : kEndOfChain);
    putU32(p + 0x48, l.difatSectors);
    // Table sector i is sector i itself, so a slot's index is also its value.
    for (quint32 i = 0; i < quint32(kHeaderDifatEntries); ++i)
        putU32(p + 0x4C + 4 * i, i < l.fatSectors ? i : kFreeSector);
    return h;
}

QByteArray allocationSectors(const Layout& l)
{
    std::vector<quint32> fat(size_t(l.fatSectors) * kEntriesPerSector, kFreeSector);
    for (quint32 i = 0; i < l.fatSectors; ++i)
        fat[i] = kFatSector;
    for (quint32 i = 0; i < l.difatSectors; ++i)
        fat[l.fatSectors + i] = kDifatSector;
    // Each entry names the sector after it. With one table sector and 8 stream sectors, entries 1
    // to 7 hold 2 to 8, entry 8 ends the chain and the directory is sector 9.
    for (quint32 i = 0; i < l.streamSectors; ++i)
        fat[l.firstStream() + i] = i + 1 < l.streamSectors ? l.firstStream() + i + 1 : kEndOfChain;
    fat[l.directory()] = kEndOfChain;

    QByteArray out(qsizetype(l.fatSectors + l.difatSectors) * kSectorSize, '\0');
    char* p = out.data();
    for (size_t i = 0; i < fat.size(); ++i)
        putU32(p + 4 * i, fat[i]);
    char* difat = p + size_t(l.fatSectors) * kSectorSize;
    for (quint32 s = 0; s < l.difatSectors; ++s) {
        char* sector = difat + size_t(s) * kSectorSize;
        for (quint32 i = 0; i < kDifatPerSector; ++i) {
            // Continues where the header's slots stop: the second DIFAT sector begins at table
            // sector 109 + 127 = 236.
            const quint32 fatIndex = kHeaderDifatEntries + s * kDifatPerSector + i;
            putU32(sector + 4 * i, fatIndex < l.fatSectors ? fatIndex : kFreeSector);
        }
        putU32(sector + 4 * kDifatPerSector, s + 1 < l.difatSectors ? l.fatSectors + s + 1 : kEndOfChain);
    }
    return out;
}

// Needs a zeroed entry, since the name's terminator is not written here. The length is in bytes
// and includes that terminator: "Root Entry" gives 22.
void putEntry(char* d, const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    const qsizetype chars = std::min<qsizetype>(name.size(), 31);
    for (qsizetype i = 0; i < chars; ++i)
        putU16(d + 2 * i, name.at(i).unicode());
    putU16(d + kDirNameLength, quint16(name.isEmpty() ? 0 : (chars + 1) * 2));
    d[kDirType] = char(type);
    d[kDirColor] = char(type == kTypeEmpty ? 0 : 1); // black
    putU32(d + kDirLeft, kNoStream);
    putU32(d + kDirRight, kNoStream);
    putU32(d + kDirChild, child);
    putU32(d + kDirStart, start);
    putU32(d + kDirSize, size);
}

QByteArray directorySector(const Layout& l, const QString& streamName, quint32 streamBytes)
{
    QByteArray dir(kSectorSize, '\0');
    putEntry(dir.data(), QStringLiteral("Root Entry"), kTypeRoot, 1, kEndOfChain, 0);
    putEntry(dir.data() + kDirEntrySize, streamName, kTypeStream, kNoStream, l.firstStream(), streamBytes);
    // Unused slots still need explicit links, because a zero link would point at entry 0, the
    // root.
    putEntry(dir.data() + 2 * kDirEntrySize, QString(), kTypeEmpty, kNoStream, 0, 0);
    putEntry(dir.data() + 3 * kDirEntrySize, QString(), kTypeEmpty, kNoStream, 0, 0);
    return dir;
}

} // namespace

bool CfbWriter::write(QIODevice* device, const QString& streamName, const QByteArray& stream)
{
    // The directory records the padded size, so 1000 bytes become 4096, with 3096 zeros that
    // readers get back as part of the stream.
    const quint32 recorded = std::max<quint32>(quint32(stream.size()), kMiniStreamCutoff);
    const Layout layout = planLayout(recorded);
    const QByteArray padding(qsizetype(layout.streamSectors) * kSectorSize - stream.size(), '\0');
    return device->write(header(layout)) == kHeaderSize
           && device->write(allocationSectors(layout))
                  == qint64(layout.fatSectors + layout.difatSectors) * kSectorSize
           && device->write(stream) == stream.size() && device->write(padding) == padding.size()
           && device->write(directorySector(layout, streamName, recorded)) == kSectorSize;
}

QByteArray CfbWriter::build(const QString& streamName, const QByteArray& stream)
{
    QByteArray out;
    QBuffer buffer(&out);
    // write() expects a device that is already open.
    buffer.open(QIODevice::WriteOnly);
    write(&buffer, streamName, stream);
    return out;
}

} // namespace quorvel::spreadsheet::xls
