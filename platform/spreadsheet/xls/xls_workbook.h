#pragma once

#include "platform/spreadsheet/sheet_io.h"

namespace quorvel::spreadsheet::xls {

IoResult readFirstSheet(const QString& path, int columns, const RowSink& sink, const ReadLimits& limits);
IoResult writeWorkbook(const QString& path, int rows, int columns, const CellSource& cell);

} // namespace quorvel::spreadsheet::xls
