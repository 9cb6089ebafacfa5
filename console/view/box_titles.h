#pragma once

#include <QString>

namespace quorvel {

// The titles the console's boxes carry.
inline QString kInfoTitle()
{
    return QStringLiteral("信息：");
}
inline QString kPromptTitle()
{
    return QStringLiteral("提示：");
}

} // namespace quorvel
