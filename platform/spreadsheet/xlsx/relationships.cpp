#include "platform/spreadsheet/xlsx/relationships.h"

#include "platform/spreadsheet/xlsx/xml_part_handler.h"
#include "platform/spreadsheet/xlsx/xml_part_parser.h"
#include "platform/spreadsheet/xlsx/zip_package.h"

#include <QStringList>
#include <QUrl>

namespace quorvel::spreadsheet::xlsx {

namespace {

constexpr qsizetype kMaxRelationships = 100000;

class RelationshipsHandler : public XmlPartHandler {
public:
    RelationshipsHandler(const QString& sourcePart, QList<Relationship>& out) : m_sourcePart(sourcePart), m_out(out)
    {
    }

    void onStart(std::string_view name, const char** attributes) override
    {
        if (name != "Relationship")
            return;
        const char* mode = attribute(attributes, "TargetMode");
        const char* id = attribute(attributes, "Id");
        const char* type = attribute(attributes, "Type");
        const char* target = attribute(attributes, "Target");
        if ((mode && std::string_view(mode) == "External") || !id || !type || !target)
            return;
        if (m_out.size() >= kMaxRelationships)
            return fail(damagedPackageMessage(QStringLiteral("关系过多")));
        m_out.append({QString::fromUtf8(id), QString::fromUtf8(type),
                      resolveTarget(m_sourcePart, QString::fromUtf8(target))});
    }

    void onEnd(std::string_view) override {}

private:
    const QString& m_sourcePart;
    QList<Relationship>& m_out;
};

QString relationshipsPartOf(const QString& sourcePart)
{
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    return sourcePart.left(slash + 1) + QStringLiteral("_rels/") + sourcePart.mid(slash + 1)
           + QStringLiteral(".rels");
}

} // namespace

IoResult readRelationships(ZipPackage& package, const QString& sourcePart, QList<Relationship>& out)
{
    out.clear();
    const QString relsPart = relationshipsPartOf(sourcePart);
    if (!package.contains(relsPart))
        return IoResult::success();
    RelationshipsHandler handler(sourcePart, out);
    return parseXmlPart(package, relsPart, handler);
}

bool isRelationshipType(const QString& type, QLatin1String kind)
{
    static constexpr QLatin1String kTransitional(
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    static constexpr QLatin1String kStrict("http://purl.oclc.org/ooxml/officeDocument/relationships/");
    for (const QLatin1String prefix : {kTransitional, kStrict}) {
        if (type.size() == prefix.size() + kind.size() && type.startsWith(prefix) && type.endsWith(kind))
            return true;
    }
    return false;
}

QString resolveTarget(const QString& sourcePart, const QString& target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList segments;
    if (!decoded.startsWith(QLatin1Char('/')))
        segments = sourcePart.left(sourcePart.lastIndexOf(QLatin1Char('/')) + 1)
                       .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& segment : decoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QStringLiteral(".."))
            segments.isEmpty() ? void() : segments.removeLast();
        else if (segment != QStringLiteral("."))
            segments.append(segment);
    }
    return segments.join(QLatin1Char('/'));
}

} // namespace quorvel::spreadsheet::xlsx
