#pragma once

#include <QString>

// Messages shown to the operator when an .xls cannot be read or written.
// Each names what is wrong in words an operator can act on; the technical
// detail in brackets helps whoever looks at the file afterwards.
namespace quorvel::spreadsheet::xls::errors {

inline QString corrupt(const QString& detail)
{
    return QStringLiteral("文件已损坏或不完整，无法读取（%1）").arg(detail);
}

inline QString passwordProtectedPackage()
{
    return QStringLiteral("该工作簿设有打开密码（已加密），无法读取。请在Excel中取消密码并保存后再导入");
}

inline QString passwordProtectedXls()
{
    return QStringLiteral("该.xls工作簿设有打开密码（已加密），无法读取。请在Excel中取消密码并保存后再导入");
}

inline QString notAWorkbook()
{
    return QStringLiteral("该文件不是Excel工作簿（文件中没有工作簿数据）");
}

inline QString tooOld()
{
    return QStringLiteral("本程序无法识别的旧版Excel文件格式，请在Excel中另存为.xls或.xlsx后再导入");
}

inline QString overLimit(const QString& detail)
{
    return QStringLiteral("文件内容超出读取限制，无法读取（%1）").arg(detail);
}

} // namespace quorvel::spreadsheet::xls::errors
