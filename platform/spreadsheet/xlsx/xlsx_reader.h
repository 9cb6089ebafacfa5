#pragma once

#include "platform/spreadsheet/sheet_io.h"

namespace quorvel::spreadsheet::xlsx {

class ZipPackage;

// Follows an opened package from its root relationships to the workbook and
// reads the first worksheet in tab order (chart sheets are passed over).
IoResult readFirstWorksheet(ZipPackage& package, int columns, const RowSink& sink, const ReadLimits& limits);

} // namespace quorvel::spreadsheet::xlsx
