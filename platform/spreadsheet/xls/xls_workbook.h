#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QByteArray>

namespace quorvel::spreadsheet::xls {

IoResult readFirstSheet(const QString& path, int columns, const RowSink& sink, const ReadLimits& limits);
IoResult writeWorkbook(const QString& path, int rows, int columns, const CellSource& cell);

// The same reading, from the bytes of a whole file held in memory.
IoResult readFirstSheetFromBytes(const QByteArray& file, int columns, const RowSink& sink, const ReadLimits& limits);

} // namespace quorvel::spreadsheet::xls
