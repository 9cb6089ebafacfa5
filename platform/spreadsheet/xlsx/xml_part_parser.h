#pragma once

#include "platform/spreadsheet/sheet_io.h"

namespace quorvel::spreadsheet::xlsx {

class XmlPartHandler;
class ZipPackage;

// Streams one part of the package through expat into `handler`. A document
// type declaration is refused outright (no entity can then be expanded), and
// the parse is always completed, so a truncated or malformed part is an
// error unless the handler ended the parse itself.
IoResult parseXmlPart(ZipPackage& package, const QString& partName, XmlPartHandler& handler);

} // namespace quorvel::spreadsheet::xlsx
