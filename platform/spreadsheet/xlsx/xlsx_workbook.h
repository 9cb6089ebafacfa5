#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QByteArray>

namespace quorvel::spreadsheet::xlsx {

IoResult readFirstSheet(const QString& path, int columns, const RowSink& sink, const ReadLimits& limits);
IoResult writeWorkbook(const QString& path, int rows, int columns, const CellSource& cell);

// The same reading as readFirstSheet, from a package held in memory.
IoResult readFirstSheetFromMemory(const QByteArray& package, int columns, const RowSink& sink,
                                  const ReadLimits& limits);

} // namespace quorvel::spreadsheet::xlsx
