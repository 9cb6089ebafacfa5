/*
 * Gives code that reads or writes a Compound File the same sizes, marks and field offsets, and
 * little-endian access to its fields. Sizes and offsets are in bytes, and the kDir offsets count
 * from the start of a 128-byte directory entry.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Layout constants of the Compound File container, shared by reader and writer.
namespace quorvel::spreadsheet::xls::cfb {

inline constexpr char kMagic[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
inline constexpr int kHeaderSize = 512;
// These 4-byte numbers start at 0x4C and fill the header: 76 + 109 * 4 = 512.
inline constexpr int kHeaderDifatEntries = 109;
inline constexpr int kDirEntrySize = 128;
inline constexpr int kMiniSectorSize = 64;
// A stream of 4095 bytes lies in the mini stream, one of 4096 in ordinary sectors.
inline constexpr quint32 kMiniStreamCutoff = 4096;

// Marks, not sector numbers; CfbReader's range checks turn them away as too large.
inline constexpr quint32 kDifatSector = 0xFFFFFFFC;
inline constexpr quint32 kFatSector = 0xFFFFFFFD;
inline constexpr quint32 kEndOfChain = 0xFFFFFFFE;
inline constexpr quint32 kFreeSector = 0xFFFFFFFF;
inline constexpr quint32 kNoStream = 0xFFFFFFFF;

inline constexpr quint8 kTypeEmpty = 0;
inline constexpr quint8 kTypeStorage = 1;
inline constexpr quint8 kTypeStream = 2;
inline constexpr quint8 kTypeRoot = 5;

// Directory entry field offsets.
inline constexpr int kDirNameLength = 64;
inline constexpr int kDirType = 66;
inline constexpr int kDirColor = 67;
inline constexpr int kDirLeft = 68;
inline constexpr int kDirRight = 72;
inline constexpr int kDirChild = 76;
inline constexpr int kDirStart = 116;
inline constexpr int kDirSize = 120;

inline quint16 u16At(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}
inline quint32 u32At(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

inline void putU16(char* p, quint16 v)
{
    qToLittleEndian(v, p);
}
inline void putU32(char* p, quint32 v)
{
    qToLittleEndian(v, p);
}

} // namespace quorvel::spreadsheet::xls::cfb
