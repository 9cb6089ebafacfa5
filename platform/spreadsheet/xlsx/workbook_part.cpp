/*
 * Collects the date system and the sheets' relationship ids from the workbook part.
 * readWorkbookPart gives a handler to parseXmlPart, which feeds it elements until the sheets list
 * closes; the ids stay in document order, because the caller picks the first sheet by it.
 */
#include "platform/spreadsheet/xlsx/workbook_part.h"

#include "platform/spreadsheet/xlsx/xml_part_handler.h"
#include "platform/spreadsheet/xlsx/xml_part_parser.h"
#include "platform/spreadsheet/xlsx/zip_package.h"

namespace quorvel::spreadsheet::xlsx {

namespace {

constexpr qsizetype kMaxSheets = 100000;

class WorkbookHandler : public XmlPartHandler {
public:
    explicit WorkbookHandler(WorkbookPart& out) : m_out(out) {}

    void onStart(std::string_view name, const char** attributes) override
    {
        // The first element decides: a main part whose root is something else is refused before
        // its content is looked at.
        if (!m_seenRoot && name != "workbook")
            return fail(QStringLiteral("不是有效的.xlsx工作簿：找不到工作簿内容（可能是Word或PowerPoint文件）"));
        m_seenRoot = true;
        if (name == "workbookPr") {
            m_out.date1904 = isXmlTrue(attribute(attributes, "date1904"));
        } else if (name == "sheets") {
            m_inSheets = true;
        } else if (name == "sheet" && m_inSheets) {
            const char* id = attribute(attributes, "id");
            // Tested before the append, so the list holds at most 100000 ids and one more sheet
            // element fails the parse.
            if (m_out.sheetRelationshipIds.size() >= kMaxSheets)
                return fail(damagedPackageMessage(QStringLiteral("工作表过多")));
            if (id)
                m_out.sheetRelationshipIds.append(QString::fromUtf8(id));
        }
    }

    void onEnd(std::string_view name) override
    {
        // workbookPr comes before the sheets, so nothing further is needed.
        if (name == "sheets")
            finishEarly();
    }

private:
    WorkbookPart& m_out;
    bool m_inSheets = false;
    bool m_seenRoot = false;
};

} // namespace

bool isXmlTrue(const char* value)
{
    // A missing attribute arrives as nullptr and reads false, as does a spelling such as "True".
    return value && (std::string_view(value) == "1" || std::string_view(value) == "true");
}

IoResult readWorkbookPart(ZipPackage& package, const QString& partName, WorkbookPart& out)
{
    out = {};
    WorkbookHandler handler(out);
    return parseXmlPart(package, partName, handler);
}

} // namespace quorvel::spreadsheet::xlsx
