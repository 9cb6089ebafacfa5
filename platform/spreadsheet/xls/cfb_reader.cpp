/*
 * Opens a Compound File held in memory and copies streams out of it by name. open runs parse,
 * whose steps build on one another: header, FAT sector numbers, FAT, directory, then the list of
 * entries directly under the root. readStream needs that state; it finds the entry and follows its
 * sectors through the FAT, or through the mini FAT when the stream is under 4096 bytes. Inner
 * steps report failure as false with a message kept by fail, and open and readStream turn that
 * into an IoResult.
 */
#include "platform/spreadsheet/xls/cfb_reader.h"

#include "platform/spreadsheet/xls/cfb_format.h"
#include "platform/spreadsheet/xls/xls_errors.h"

#include <algorithm>

namespace quorvel::spreadsheet::xls {

using namespace cfb;

CfbReader::CfbReader(const QByteArray& file, const ReadLimits& limits) : m_file(file), m_limits(limits) {}

bool CfbReader::fail(const QString& message)
{
    m_error = message;
    return false;
}

IoResult CfbReader::open()
{
    return parse() ? IoResult::success() : IoResult::failure(m_error);
}

IoResult CfbReader::readStream(const QString& name, QByteArray* out)
{
    // Keeps the message of an earlier failed read from being reported for this one.
    m_error.clear();
    return copyStream(name, out) ? IoResult::success() : IoResult::failure(m_error);
}

bool CfbReader::parse()
{
    // The size comes first: the fields below are read at fixed offsets within these 512 bytes.
    if (m_file.size() < kHeaderSize || std::memcmp(m_file.constData(), kMagic, sizeof kMagic) != 0)
        return fail(errors::corrupt(QStringLiteral("不是复合文档")));
    const char* h = m_file.constData();
    m_majorVersion = u16At(h + 0x1A);
    const quint16 sectorShift = u16At(h + 0x1E);
    // The shifts 9 and 12 mean sectors of 512 and 4096 bytes. The mini sector shift must be 6,
    // since 1 << 6 is the kMiniSectorSize used throughout.
    if (u16At(h + 0x1C) != 0xFFFE || (sectorShift != 9 && sectorShift != 12) || u16At(h + 0x20) != 6)
        return fail(errors::corrupt(QStringLiteral("复合文档头无效")));
    m_sectorSize = qsizetype(1) << sectorShift;
    if (m_file.size() > m_limits.maxFileBytes)
        return fail(errors::overLimit(QStringLiteral("文件太大")));
    // The header takes the place of one sector and a short last sector still counts. With 512-byte
    // sectors a file of 1700 bytes gives 1699 / 512 = 3: sectors at 512, 1024 and 1536, the last
    // holding 164 bytes.
    m_sectorCount = quint32((m_file.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize);
    if (m_file.size() < m_sectorSize)
        m_sectorCount = 0;

    const quint32 fatCount = u32At(h + 0x2C);
    const quint32 firstDir = u32At(h + 0x30);
    m_firstMiniFat = u32At(h + 0x3C);
    const quint32 firstDifat = u32At(h + 0x44);
    // Each FAT sector is itself a sector of the file, so this also bounds the memory the next
    // steps take.
    if (fatCount == 0 || fatCount > m_sectorCount)
        return fail(errors::corrupt(QStringLiteral("分配表扇区数无效")));

    std::vector<quint32> fatSectors;
    if (!gatherFatSectors(fatCount, firstDifat, &fatSectors) || !loadFat(fatSectors))
        return false;
    if (!loadDirectory(firstDir))
        return false;
    collectRootChildren();
    return true;
}

// Sector 0 starts right after the header's sector, hence the + 1. `available` is how many of the
// sector's bytes the file really holds, 0 when it lies past the end; the pointer is then held at
// the end of the file, and callers must check `available` before reading.
const char* CfbReader::sectorData(quint32 sector, qsizetype* available) const
{
    const qsizetype offset = (qsizetype(sector) + 1) * m_sectorSize;
    *available = std::clamp<qsizetype>(m_file.size() - offset, 0, m_sectorSize);
    return m_file.constData() + std::min(offset, m_file.size());
}

bool CfbReader::gatherFatSectors(quint32 fatCount, quint32 firstDifat, std::vector<quint32>* out)
{
    const char* h = m_file.constData();
    for (int i = 0; i < kHeaderDifatEntries && out->size() < fatCount; ++i)
        out->push_back(u32At(h + 0x4C + 4 * i));
    // The last number in a DIFAT sector links to the next one, so 512 bytes hold 127 entries. With
    // 200 FAT sectors, 109 come from the header and 91 from the first DIFAT sector.
    const qsizetype perSector = m_sectorSize / 4 - 1;
    quint32 sector = firstDifat;
    std::vector<bool> seen(m_sectorCount, false);
    while (out->size() < fatCount) {
        // An end-of-chain mark also lands here, as a chain that stops before `fatCount` numbers
        // are found.
        if (sector >= m_sectorCount)
            return fail(errors::corrupt(QStringLiteral("DIFAT扇区编号超出文件范围")));
        if (seen[sector])
            return fail(errors::corrupt(QStringLiteral("DIFAT扇区链出现循环")));
        seen[sector] = true;
        qsizetype available = 0;
        const char* data = sectorData(sector, &available);
        if (available < m_sectorSize)
            return fail(errors::corrupt(QStringLiteral("文件被截断")));
        for (qsizetype i = 0; i < perSector && out->size() < fatCount; ++i)
            out->push_back(u32At(data + 4 * i));
        sector = u32At(data + 4 * perSector);
    }
    return true;
}

// Lays the FAT sectors end to end, so that m_fat[s] is the sector that follows s. Their order
// matters: with 512-byte sectors the first describes sectors 0 to 127, the second 128 to 255.
bool CfbReader::loadFat(const std::vector<quint32>& fatSectors)
{
    const qsizetype perSector = m_sectorSize / 4;
    m_fat.reserve(fatSectors.size() * size_t(perSector));
    for (quint32 sector : fatSectors) {
        if (sector >= m_sectorCount)
            return fail(errors::corrupt(QStringLiteral("分配表扇区编号超出文件范围")));
        qsizetype available = 0;
        const char* data = sectorData(sector, &available);
        // Entries cut off by the end of the file become kFreeSector, so only a chain that runs
        // into one fails, not the whole file.
        for (qsizetype i = 0; i < perSector; ++i)
            m_fat.push_back(4 * i + 4 <= available ? u32At(data + 4 * i) : kFreeSector);
    }
    return true;
}

// Follows a chain through `table`. With `needed` >= 0 it stops after that
// many sectors and fails if the chain ends sooner; otherwise it runs to the
// end-of-chain mark. A chain that comes back to a sector it passed is a
// loop, however long the stream it claims to hold.
bool CfbReader::chain(const std::vector<quint32>& table, quint32 start, quint32 limit, qsizetype needed,
                      std::vector<quint32>* out)
{
    out->clear();
    std::vector<bool> seen(limit, false);
    quint32 sector = start;
    // With `needed` 0 nothing is followed, so the start sector of an empty stream may hold any
    // value.
    while (needed < 0 || qsizetype(out->size()) < needed) {
        if (sector == kEndOfChain) {
            if (needed < 0)
                return true;
            return fail(errors::corrupt(QStringLiteral("数据流比记录的长度短")));
        }
        // Both bounds are needed: `limit` is the size of `seen`, and the table may be shorter than
        // that.
        if (sector >= limit || sector >= table.size())
            return fail(errors::corrupt(QStringLiteral("扇区编号超出文件范围")));
        if (seen[sector])
            return fail(errors::corrupt(QStringLiteral("扇区链出现循环")));
        seen[sector] = true;
        out->push_back(sector);
        sector = table[sector];
    }
    return true;
}

// Reads a table stored in ordinary sectors and splits it into 32-bit numbers; loadMiniStream gets
// the mini FAT this way.
bool CfbReader::loadTable(quint32 start, std::vector<quint32>* table)
{
    std::vector<quint32> sectors;
    if (!readChain(start, &sectors))
        return false;
    QByteArray bytes;
    if (!copySectors(sectors, qsizetype(sectors.size()) * m_sectorSize, &bytes))
        return false;
    table->resize(size_t(bytes.size() / 4));
    for (size_t i = 0; i < table->size(); ++i)
        (*table)[i] = u32At(bytes.constData() + 4 * i);
    return true;
}

bool CfbReader::loadDirectory(quint32 firstSector)
{
    std::vector<quint32> sectors;
    if (!readChain(firstSector, &sectors))
        return false;
    const qsizetype perSector = m_sectorSize / kDirEntrySize;
    // Unused entries count too. At 4 entries to a 512-byte sector, the default limit of 10000 lets
    // 2500 sectors through and stops 2501, before they are copied.
    if (qint64(sectors.size()) * perSector > m_limits.maxEntries)
        return fail(errors::overLimit(QStringLiteral("目录项太多")));
    QByteArray bytes;
    if (!copySectors(sectors, qsizetype(sectors.size()) * m_sectorSize, &bytes))
        return false;
    for (qsizetype at = 0; at + kDirEntrySize <= bytes.size(); at += kDirEntrySize) {
        const char* d = bytes.constData() + at;
        Entry e;
        // The recorded length is in bytes and includes the closing null: "Workbook" has 18, and 18
        // / 2 - 1 = 8. The clamp turns a length of 0 into an empty name and keeps a large one
        // inside the 64-byte field.
        const int chars = std::clamp(u16At(d + kDirNameLength) / 2 - 1, 0, 31);
        e.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(d), chars);
        e.type = quint8(d[kDirType]);
        e.left = u32At(d + kDirLeft);
        e.right = u32At(d + kDirRight);
        e.child = u32At(d + kDirChild);
        e.start = u32At(d + kDirStart);
        // Version 3 files may leave garbage in the size's high half.
        e.size = m_majorVersion == 3 ? u32At(d + kDirSize) : qFromLittleEndian<quint64>(d + kDirSize);
        // Empty entries are kept as well, because left, right and child are positions in this
        // list.
        m_entries.push_back(std::move(e));
    }
    if (m_entries.empty() || m_entries[0].type != kTypeRoot)
        return fail(errors::corrupt(QStringLiteral("目录损坏")));
    return true;
}

// Lists the entries of the tree that hangs from the root's child link. Only left and right are
// followed, not the child links of storages found there, so a stream inside a nested storage is
// not listed. The explicit stack keeps a long one-sided tree from deepening the call stack.
void CfbReader::collectRootChildren()
{
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<quint32> pending{m_entries[0].child};
    while (!pending.empty()) {
        const quint32 index = pending.back();
        pending.pop_back();
        // Drops the kNoStream links, which are out of range, and entries already visited, so links
        // that form a loop still come to an end.
        if (index >= m_entries.size() || seen[index])
            continue;
        seen[index] = true;
        m_rootChildren.push_back(int(index));
        pending.push_back(m_entries[index].left);
        pending.push_back(m_entries[index].right);
    }
}

int CfbReader::findStream(const QString& name) const
{
    for (int index : m_rootChildren) {
        const Entry& e = m_entries[size_t(index)];
        // The type test passes over a storage that bears the name sought.
        if (e.type == kTypeStream && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

bool CfbReader::hasStream(const QString& name) const
{
    return findStream(name) >= 0;
}

bool CfbReader::copySectors(const std::vector<quint32>& sectors, qsizetype size, QByteArray* out)
{
    // Otherwise the loop would run out of sectors and leave the end of `out` unfilled.
    if (size > qsizetype(sectors.size()) * m_sectorSize)
        return fail(errors::corrupt(QStringLiteral("数据流比记录的长度短")));
    out->resize(size);
    char* dst = out->data();
    qsizetype left = size;
    for (quint32 sector : sectors) {
        if (left == 0)
            break;
        qsizetype available = 0;
        const char* src = sectorData(sector, &available);
        const qsizetype n = std::min(left, m_sectorSize);
        // Only the bytes wanted must exist. A stream of 1000 bytes takes 512 and then 488, so its
        // last sector may be cut short after those 488; tables and directories ask for whole
        // sectors and fail there.
        if (available < n)
            return fail(errors::corrupt(QStringLiteral("文件被截断")));
        std::memcpy(dst, src, size_t(n));
        dst += n;
        left -= n;
    }
    return true;
}

// Loads the mini stream and its FAT when the first small stream is asked for, and keeps them for
// later ones. The root entry's start and size describe the mini stream, which itself lies in
// ordinary sectors.
bool CfbReader::loadMiniStream()
{
    if (m_miniLoaded)
        return true;
    const Entry& root = m_entries[0];
    // Done on the unsigned value, before the cast and before memory is taken for it.
    if (root.size > quint64(m_sectorCount) * quint64(m_sectorSize))
        return fail(errors::corrupt(QStringLiteral("小数据流比记录的长度短")));
    const qsizetype size = qsizetype(root.size);
    std::vector<quint32> sectors;
    if (!chain(m_fat, root.start, m_sectorCount, (size + m_sectorSize - 1) / m_sectorSize, &sectors)
        || !copySectors(sectors, size, &m_miniStream) || !loadTable(m_firstMiniFat, &m_miniFat))
        return false;
    // Set only once both parts are loaded, so a call after a failure tries again.
    m_miniLoaded = true;
    return true;
}

bool CfbReader::copyMiniSectors(const std::vector<quint32>& sectors, qsizetype size, QByteArray* out)
{
    out->resize(size);
    qsizetype done = 0;
    for (quint32 sector : sectors) {
        const qsizetype n = std::min<qsizetype>(size - done, kMiniSectorSize);
        // The mini stream has no header to step over: mini sector 5 starts at byte 320.
        const qsizetype offset = qsizetype(sector) * kMiniSectorSize;
        if (n <= 0)
            break;
        if (offset + n > m_miniStream.size())
            return fail(errors::corrupt(QStringLiteral("小扇区编号超出范围")));
        std::memcpy(out->data() + done, m_miniStream.constData() + offset, size_t(n));
        done += n;
    }
    return true;
}

bool CfbReader::copyStream(const QString& name, QByteArray* out)
{
    const int index = findStream(name);
    // A missing name sets no message; hasStream tells beforehand whether the stream is there.
    if (index < 0)
        return false;
    const Entry& e = m_entries[size_t(index)];
    if (e.size > quint64(m_limits.maxPartBytes))
        return fail(errors::overLimit(QStringLiteral("数据流太大")));
    const qsizetype size = qsizetype(e.size);
    // The total runs on across calls and includes streams whose copy fails later on.
    m_bytesRead += size;
    if (m_bytesRead > m_limits.maxTotalBytes)
        return fail(errors::overLimit(QStringLiteral("读取的数据总量太大")));
    std::vector<quint32> sectors;
    if (e.size < kMiniStreamCutoff) {
        if (!loadMiniStream())
            return false;
        const quint32 miniCount = quint32(m_miniStream.size() / kMiniSectorSize);
        // Sizes are rounded up to whole mini sectors: 100 bytes need (100 + 63) / 64 = 2.
        // miniCount leaves out a partial mini sector at the end of the mini stream, so a chain
        // that reaches it fails.
        return chain(m_miniFat, e.start, miniCount, (size + kMiniSectorSize - 1) / kMiniSectorSize, &sectors)
               && copyMiniSectors(sectors, size, out);
    }
    // A recorded size that the file's sectors could not hold is refused before the chain is
    // followed.
    if (e.size > quint64(m_sectorCount) * quint64(m_sectorSize))
        return fail(errors::corrupt(QStringLiteral("数据流比记录的长度短")));
    return chain(m_fat, e.start, m_sectorCount, (size + m_sectorSize - 1) / m_sectorSize, &sectors)
           && copySectors(sectors, size, out);
}

} // namespace quorvel::spreadsheet::xls
