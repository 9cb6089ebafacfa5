#pragma once

#include "platform/spreadsheet/sheet_io.h"

#include <QList>
#include <QString>

namespace quorvel::spreadsheet::xlsx {

class ZipPackage;

// One internal relationship of a part, its target already resolved to a
// part name inside the package.
struct Relationship {
    QString id;
    QString type;
    QString partName;
};

// The relationships of `sourcePart` ("" for the package itself), read from
// its .rels part. A part without a .rels part has none. External targets
// are left out.
IoResult readRelationships(ZipPackage& package, const QString& sourcePart, QList<Relationship>& out);

// Whether `type` is the relationship type `kind` (such as "worksheet") in the
// transitional or the strict vocabulary.
bool isRelationshipType(const QString& type, QLatin1String kind);

// Resolves a relationship target against the folder of `sourcePart`; a
// target starting with "/" starts from the package root.
QString resolveTarget(const QString& sourcePart, const QString& target);

} // namespace quorvel::spreadsheet::xlsx
