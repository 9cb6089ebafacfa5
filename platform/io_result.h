#pragma once

#include <QString>

namespace quorvel {

// The outcome of an operation that can fail with a message: ok, or the
// message, worded for whoever reads it (the operator of the console, the
// user of the companion's command line).
struct IoResult {
    bool ok = true;
    QString error;

    static IoResult success() { return {}; }
    static IoResult failure(QString message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

} // namespace quorvel
