/*
 * Walks the package from its root relationships to the workbook part, then through the workbook's
 * own relationships to the first worksheet, whose rows are streamed to the sink. Each step needs
 * the part name found by the one before, and the first failure ends the read. Styles and shared
 * strings are loaded before the sheet is parsed, since its reader works from both.
 */
#include "platform/spreadsheet/xlsx/xlsx_reader.h"

#include "platform/spreadsheet/xlsx/cell_styles.h"
#include "platform/spreadsheet/xlsx/relationships.h"
#include "platform/spreadsheet/xlsx/shared_strings.h"
#include "platform/spreadsheet/xlsx/sheet_reader.h"
#include "platform/spreadsheet/xlsx/workbook_part.h"
#include "platform/spreadsheet/xlsx/xml_part_parser.h"
#include "platform/spreadsheet/xlsx/zip_package.h"

#include <QHash>

namespace quorvel::spreadsheet::xlsx {

namespace {

// The result points into the list, so it is valid only while that list is unchanged. With several
// matches the first wins.
const Relationship* findByType(const QList<Relationship>& relationships, QLatin1String kind)
{
    for (const Relationship& relationship : relationships) {
        if (isRelationshipType(relationship.type, kind))
            return &relationship;
    }
    return nullptr;
}

// The first sheet in tab order that holds cells; chart sheets have none.
const Relationship* firstWorksheet(const WorkbookPart& workbook, const QList<Relationship>& relationships)
{
    // Indexing the relationships once keeps the search quick when there are many sheets. A
    // repeated id keeps its last relationship.
    QHash<QString, const Relationship*> byId;
    for (const Relationship& relationship : relationships)
        byId.insert(relationship.id, &relationship);
    for (const QString& id : workbook.sheetRelationshipIds) {
        const Relationship* relationship = byId.value(id);
        // An id without a relationship is passed over just like a chart sheet, so a dangling entry
        // doesn't end the search.
        if (relationship && isRelationshipType(relationship->type, QLatin1String("worksheet")))
            return relationship;
    }
    return nullptr;
}

IoResult readOptionalParts(ZipPackage& package, const QList<Relationship>& relationships, const ReadLimits& limits,
                           SharedStrings& strings, CellStyles& styles)
{
    const Relationship* stylesPart = findByType(relationships, QLatin1String("styles"));
    // A relationship may name a part the package lacks. That is not an error here: the object
    // stays as it was constructed and reading goes on.
    if (stylesPart && package.contains(stylesPart->partName)) {
        if (IoResult result = styles.read(package, stylesPart->partName); !result)
            return result;
    }
    const Relationship* stringsPart = findByType(relationships, QLatin1String("sharedStrings"));
    if (stringsPart && package.contains(stringsPart->partName))
        return strings.read(package, stringsPart->partName, limits);
    return IoResult::success();
}

} // namespace

IoResult readFirstWorksheet(ZipPackage& package, int columns, const RowSink& sink, const ReadLimits& limits)
{
    QList<Relationship> relationships;
    if (IoResult result = readRelationships(package, QString(), relationships); !result)
        return result;
    const Relationship* document = findByType(relationships, QLatin1String("officeDocument"));
    if (!document || !package.contains(document->partName))
        return IoResult::failure(
            QStringLiteral("不是有效的.xlsx工作簿：找不到工作簿内容（可能是Word或PowerPoint文件）"));
    // Copied because document points into relationships, and the second readRelationships call
    // below is given that same list to fill.
    const QString workbookName = document->partName;

    WorkbookPart workbook;
    if (IoResult result = readWorkbookPart(package, workbookName, workbook); !result)
        return result;
    if (IoResult result = readRelationships(package, workbookName, relationships); !result)
        return result;
    const Relationship* sheet = firstWorksheet(workbook, relationships);
    if (!sheet)
        return IoResult::failure(QStringLiteral("工作簿中没有工作表"));

    SharedStrings strings;
    CellStyles styles;
    if (IoResult result = readOptionalParts(package, relationships, limits, strings, styles); !result)
        return result;
    // The context holds references to limits, strings and styles, so all three must outlive the
    // parse.
    SheetReader reader({columns, limits, strings, styles, workbook.date1904}, sink);
    return parseXmlPart(package, sheet->partName, reader);
}

} // namespace quorvel::spreadsheet::xlsx
