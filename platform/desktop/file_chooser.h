#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// Lets the operator pick a file. The dialog is modal to the main window, yet
// the console's timers, hot keys and phone events go on being handled while it
// is open. It leaves the process's current folder as it found it.
class FileChooser {
public:
    enum class Mode {
        Open, // only an existing file can be chosen
        Save, // the folder must exist; an existing file only once the operator agrees to replace it
    };

    struct Request {
        Mode mode = Mode::Open;
        QString fileName;      // full path to start from; empty for none
        QString filter;        // the one filter entry, selected, e.g. "Excel 工作簿 (*.xls *.xlsx)"
        QString defaultSuffix; // appended to a name typed without one
    };

    virtual ~FileChooser() = default;

    // The chosen file's full path, or nothing when the operator cancelled.
    virtual std::optional<QString> chooseFile(const Request& request) = 0;
};

} // namespace quorvel
