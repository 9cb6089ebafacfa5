#pragma once

#include <QString>

#include <cstdlib>

namespace quorvel::spreadsheet::testing {

// A workbook made by make_fixtures.py at build time ("good/values.xlsx").
inline QString fixturePath(const char* name)
{
    return QString::fromLocal8Bit(std::getenv("QUORVEL_BINARY_DIR"))
           + QStringLiteral("/tests/platform/spreadsheet/xlsx/fixtures/") + QString::fromUtf8(name);
}

} // namespace quorvel::spreadsheet::testing
