#pragma once

#include <QString>

namespace quorvel::spreadsheet::xls {

// Turns the 8-bit strings of BIFF5 workbooks into Unicode, in the Windows
// code page that the workbook's CODEPAGE record names (936 for simplified
// Chinese Excel, 1252 for western ones), through glibc's iconv. A code page
// iconv does not know is read as Latin-1.
class CodepageDecoder {
public:
    explicit CodepageDecoder(int codepage);
    ~CodepageDecoder();
    CodepageDecoder(const CodepageDecoder&) = delete;
    CodepageDecoder& operator=(const CodepageDecoder&) = delete;

    QString decode(const char* bytes, qsizetype size) const;

private:
    void* m_cd = nullptr;
};

} // namespace quorvel::spreadsheet::xls
