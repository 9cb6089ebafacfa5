#pragma once

class QCoreApplication;

namespace quorvel {

// The console speaks Chinese whatever the system's locale: Qt's own texts
// (确定 in the boxes, the file dialog, the calendar pop-up) come from Qt's
// Chinese catalogue, and dates and sizes follow the Chinese locale. Returns
// false when the catalogue is not installed; Qt's texts stay English then.
bool installQtChineseTranslation(QCoreApplication& app);

} // namespace quorvel
