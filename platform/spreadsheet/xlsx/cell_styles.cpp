#include "platform/spreadsheet/xlsx/cell_styles.h"

#include "platform/spreadsheet/cell_text.h"
#include "platform/spreadsheet/xlsx/xml_part_handler.h"
#include "platform/spreadsheet/xlsx/xml_part_parser.h"
#include "platform/spreadsheet/xlsx/zip_package.h"

#include <QHash>

#include <cstdlib>

namespace quorvel::spreadsheet::xlsx {

namespace {

// Excel itself keeps at most 64,000 cell formats.
constexpr qint64 kMaxFormats = 1'000'000;

int toFormatId(const char* text)
{
    return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

class StylesHandler : public XmlPartHandler {
public:
    explicit StylesHandler(std::vector<bool>& isDate) : m_isDate(isDate) {}

    void onStart(std::string_view name, const char** attributes) override
    {
        if (name == "numFmt") {
            if (m_codes.size() >= kMaxFormats)
                return fail(damagedPackageMessage(QStringLiteral("数字格式过多")));
            const char* code = attribute(attributes, "formatCode");
            m_codes.insert(toFormatId(attribute(attributes, "numFmtId")), QString::fromUtf8(code ? code : ""));
        } else if (name == "cellXfs") {
            m_inCellXfs = true;
        } else if (name == "xf" && m_inCellXfs) {
            if (static_cast<qint64>(m_isDate.size()) >= kMaxFormats)
                return fail(damagedPackageMessage(QStringLiteral("单元格样式过多")));
            const int id = toFormatId(attribute(attributes, "numFmtId"));
            m_isDate.push_back(isDateFormat(id, m_codes.value(id)));
        }
    }

    void onEnd(std::string_view name) override
    {
        // The number formats precede the cell formats; the rest is of no use here.
        if (name == "cellXfs")
            finishEarly();
    }

private:
    std::vector<bool>& m_isDate;
    QHash<int, QString> m_codes;
    bool m_inCellXfs = false;
};

} // namespace

IoResult CellStyles::read(ZipPackage& package, const QString& partName)
{
    m_isDate.clear();
    StylesHandler handler(m_isDate);
    return parseXmlPart(package, partName, handler);
}

} // namespace quorvel::spreadsheet::xlsx
