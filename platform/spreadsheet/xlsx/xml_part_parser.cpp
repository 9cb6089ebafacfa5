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
    bool tokenTooLong = false;
    qint64 maxTokenBytes = 0;
    // Where the last complete token (or run of text) ended: the bytes fed
    // since then are one unfinished token.
    XML_Index tokenEnd = 0;
};

void noteTokenEnd(ParseState& state)
{
    state.tokenEnd = XML_GetCurrentByteIndex(state.parser) + XML_GetCurrentByteCount(state.parser);
}

void stopIfDone(ParseState& state)
{
    noteTokenEnd(state);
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
        return IoResult::failure(
            QStringLiteral("工作簿含有不允许的XML文档类型声明（%1），已拒绝读取").arg(partName));
    if (state.tokenTooLong)
        return IoResult::failure(QStringLiteral("工作簿已损坏，无法读取（%1 第%2行：一个XML记号超过%3 MB）")
                                     .arg(partName)
                                     .arg(XML_GetCurrentLineNumber(state.parser))
                                     .arg(state.maxTokenBytes / (1024 * 1024)));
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
    const ReadLimits& limits = package.limits();
    ParseState state{parser.get(), handler};
    state.maxTokenBytes = limits.maxTokenBytes;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), &onStartElement, &onEndElement);
    XML_SetCharacterDataHandler(parser.get(), &onCharacters);
    XML_SetStartDoctypeDeclHandler(parser.get(), &onDoctype);

    // Whatever has no handler of its own (comments, white space outside
    // the root, the declaration) still ends a token. The expanding variant
    // leaves the handling of entities as it is.
    XML_SetDefaultHandlerExpand(
        parser.get(), [](void* data, const XML_Char*, int) { noteTokenEnd(*static_cast<ParseState*>(data)); });

    bool stopped = false;
    qint64 fed = 0;
    const IoResult read = package.readPart(partName, [&](const char* data, qsizetype size) {
        if (XML_Parse(parser.get(), data, static_cast<int>(size), XML_FALSE) == XML_STATUS_ERROR) {
            stopped = true;
            return false;
        }
        fed += size;
        // libexpat before 2.6 scans an unfinished token again with every
        // piece fed, so one huge attribute costs time quadratic in its size
        // (16 MB: 6.7 s). Past the bound the part is refused, checked as it
        // grows, before that cost adds up.
        if (fed - state.tokenEnd > limits.maxTokenBytes) {
            state.tokenTooLong = true;
            stopped = true;
            return false;
        }
        if (limits.yield)
            limits.yield();
        return true;
    });
    if (!read)
        return read;
    if (!stopped && XML_Parse(parser.get(), nullptr, 0, XML_TRUE) == XML_STATUS_ERROR)
        stopped = true;
    if (!handler.error().isEmpty())
        return IoResult::failure(handler.error());
    if (stopped && !(handler.isDone() && !state.doctype && !state.tokenTooLong))
        return xmlFailure(state, partName);
    return IoResult::success();
}

} // namespace quorvel::spreadsheet::xlsx
