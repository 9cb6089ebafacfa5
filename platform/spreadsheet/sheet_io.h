#pragma once

#include "platform/event/yield_to_events.h"
#include "platform/io_result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel::spreadsheet {

// Receives sheet rows 1, 2, 3, ... in order, each as exactly `columns` texts
// (columns a, b, ...). Rows the file does not hold arrive as empty texts, so
// the numbering never skips. Returning false stops the reading at once.
using RowSink = std::function<bool(const QStringList& cells)>;

// Gives the text of the cell at (row, column), both counted from 0.
using CellSource = std::function<QString(int row, int column)>;

// Limits that keep a hostile file from exhausting memory or time.
struct ReadLimits {
    qint64 maxFileBytes = 512LL * 1024 * 1024;
    qint64 maxPartBytes = 1024LL * 1024 * 1024;  // one inflated zip part / one stream
    qint64 maxTotalBytes = 2048LL * 1024 * 1024; // every byte inflated or read, together
    qint64 maxEntries = 10000;                   // zip entries / directory entries
    qint64 maxStrings = 4 * 1024 * 1024;         // shared strings
    qint64 maxStringBytes = 32 * 1024 * 1024;    // one string
    int maxRows = 1048576;
    int maxColumns = 16384;
    // One XML token (a tag with its attributes, a comment): far beyond any
    // real cell, and a bound on the time an unfinished token costs the parser.
    qint64 maxTokenBytes = 8 * 1024 * 1024;
    // Called once for each piece of a part read, so that a reader on the
    // user-interface thread can handle its events meanwhile; pieces come
    // far more often than events need, so the caller throttles it by time.
    YieldToEvents yield;
};

} // namespace quorvel::spreadsheet
