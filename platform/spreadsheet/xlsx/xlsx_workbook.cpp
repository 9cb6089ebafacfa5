/*
 * Entry points for reading and writing a workbook. Both reads open a ZipPackage under the given
 * limits and pass it to readFirstWorksheet, so they differ only in where the bytes come from;
 * writing goes straight to writeTextSheet.
 */
#include "platform/spreadsheet/xlsx/xlsx_workbook.h"

#include "platform/spreadsheet/xlsx/xlsx_reader.h"
#include "platform/spreadsheet/xlsx/xlsx_writer.h"
#include "platform/spreadsheet/xlsx/zip_package.h"

namespace quorvel::spreadsheet::xlsx {

IoResult readFirstSheet(const QString& path, int columns, const RowSink& sink, const ReadLimits& limits)
{
    ZipPackage package(limits);
    if (IoResult opened = package.openFile(path); !opened)
        return opened;
    return readFirstWorksheet(package, columns, sink, limits);
}

IoResult readFirstSheetFromMemory(const QByteArray& data, int columns, const RowSink& sink,
                                  const ReadLimits& limits)
{
    ZipPackage package(limits);
    if (IoResult opened = package.openMemory(data); !opened)
        return opened;
    // The package reads from data in place; being a local, it is gone before the caller's buffer
    // can be.
    return readFirstWorksheet(package, columns, sink, limits);
}

IoResult writeWorkbook(const QString& path, int rows, int columns, const CellSource& cell)
{
    return writeTextSheet(path, rows, columns, cell);
}

} // namespace quorvel::spreadsheet::xlsx
