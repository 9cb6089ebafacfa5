#include "platform/spreadsheet/xlsx/xml_part_parser.h"

#include "platform/spreadsheet/xlsx/xml_part_handler.h"
#include "platform/spreadsheet/xlsx/zip_package.h"

#include <expat.h>

#include <memory>

namespace quorvel::spreadsheet::xlsx {

namespace {

struct ParseState {
    XML_Parser parser;
    XmlPartHandler& handler;
    bool doctype = false;
};

void stopIfDone(ParseState& state)
{
    if (state.handler.isDone())
        XML_StopParser(state.parser, XML_FALSE);
}

void XMLCALL onStartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& state = *static_cast<ParseState*>(data);
    state.handler.onStart(XmlPartHandler::localName(name), attributes);
    stopIfDone(state);
}

void XMLCALL onEndElement(void* data, const XML_Char* name)
{
    auto& state = *static_cast<ParseState*>(data);
    state.handler.onEnd(XmlPartHandler::localName(name));
    stopIfDone(state);
}

void XMLCALL onCharacters(void* data, const XML_Char* text, int length)
{
    auto& state = *static_cast<ParseState*>(data);
    state.handler.onText(std::string_view(text, static_cast<size_t>(length)));
    stopIfDone(state);
}

void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    auto& state = *static_cast<ParseState*>(data);
    state.doctype = true;
    XML_StopParser(state.parser, XML_FALSE);
}

IoResult xmlFailure(const ParseState& state, const QString& partName)
{
    if (state.doctype)
        return IoResult::failure(QStringLiteral("工作簿含有不允许的XML文档类型声明（%1），已拒绝读取").arg(partName));
    const XML_Error code = XML_GetErrorCode(state.parser);
    return IoResult::failure(QStringLiteral("工作簿已损坏，无法读取（%1 第%2行：%3）")
                                 .arg(partName)
                                 .arg(XML_GetCurrentLineNumber(state.parser))
                                 .arg(QString::fromUtf8(XML_ErrorString(code))));
}

} // namespace

IoResult parseXmlPart(ZipPackage& package, const QString& partName, XmlPartHandler& handler)
{
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                               &XML_ParserFree);
    if (!parser)
        return IoResult::failure(QStringLiteral("内存不足，无法读取工作簿"));
    ParseState state{parser.get(), handler};
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), &onStartElement, &onEndElement);
    XML_SetCharacterDataHandler(parser.get(), &onCharacters);
    XML_SetStartDoctypeDeclHandler(parser.get(), &onDoctype);

    bool stopped = false;
    const IoResult read = package.readPart(partName, [&](const char* data, qsizetype size) {
        if (XML_Parse(parser.get(), data, static_cast<int>(size), XML_FALSE) != XML_STATUS_ERROR)
            return true;
        stopped = true;
        return false;
    });
    if (!read)
        return read;
    if (!stopped && XML_Parse(parser.get(), nullptr, 0, XML_TRUE) == XML_STATUS_ERROR)
        stopped = true;
    if (!handler.error().isEmpty())
        return IoResult::failure(handler.error());
    if (stopped && !(handler.isDone() && !state.doctype))
        return xmlFailure(state, partName);
    return IoResult::success();
}

} // namespace quorvel::spreadsheet::xlsx
