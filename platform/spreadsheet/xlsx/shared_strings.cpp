#include "platform/spreadsheet/xlsx/shared_strings.h"

#include "platform/spreadsheet/xlsx/ooxml_text.h"
#include "platform/spreadsheet/xlsx/xml_part_handler.h"
#include "platform/spreadsheet/xlsx/xml_part_parser.h"
#include "platform/spreadsheet/xlsx/zip_package.h"

namespace quorvel::spreadsheet::xlsx {

namespace {

class SharedStringsHandler : public XmlPartHandler {
public:
    SharedStringsHandler(QList<QString>& out, const ReadLimits& limits) : m_out(out), m_limits(limits) {}

    void onStart(std::string_view name, const char**) override
    {
        if (name == "si") {
            m_inItem = true;
            m_text.clear();
        } else if (name == "rPh") {
            ++m_phoneticDepth;
        } else if (name == "t" && m_inItem && m_phoneticDepth == 0) {
            m_inText = true;
        }
    }

    void onEnd(std::string_view name) override
    {
        if (name == "t") {
            m_inText = false;
        } else if (name == "rPh") {
            m_phoneticDepth = std::max(0, m_phoneticDepth - 1);
        } else if (name == "si" && m_inItem) {
            m_inItem = false;
            if (m_out.size() >= m_limits.maxStrings)
                return fail(QStringLiteral("工作簿包含的文字过多（超过%1条），无法读取").arg(m_limits.maxStrings));
            m_out.append(decodeOoxmlEscapes(m_text));
        }
    }

    void onText(std::string_view text) override
    {
        if (!m_inText)
            return;
        if (m_text.size() + static_cast<qint64>(text.size()) > m_limits.maxStringBytes)
            return fail(QStringLiteral("工作簿中有一段文字过长，无法读取"));
        m_text.append(text.data(), static_cast<qsizetype>(text.size()));
    }

private:
    QList<QString>& m_out;
    const ReadLimits& m_limits;
    QByteArray m_text;
    bool m_inItem = false;
    bool m_inText = false;
    int m_phoneticDepth = 0;
};

} // namespace

IoResult SharedStrings::read(ZipPackage& package, const QString& partName, const ReadLimits& limits)
{
    m_strings.clear();
    SharedStringsHandler handler(m_strings, limits);
    return parseXmlPart(package, partName, handler);
}

} // namespace quorvel::spreadsheet::xlsx
