#pragma once

#include <QString>

#include <cstring>
#include <string_view>

namespace quorvel::spreadsheet::xlsx {

// What a part reader does with the elements of one XML part. Names arrive
// without their namespace prefix, so transitional and strict files, and any
// prefix a writer picked, read alike.
class XmlPartHandler {
public:
    virtual ~XmlPartHandler() = default;

    virtual void onStart(std::string_view name, const char** attributes) = 0;
    virtual void onEnd(std::string_view name) = 0;
    virtual void onText(std::string_view) {}

    // The handler has all it needs (or has failed): the parse ends here.
    bool isDone() const { return m_done; }
    const QString& error() const { return m_error; }

    // The value of the attribute with this local name, or nullptr.
    static const char* attribute(const char** attributes, std::string_view name)
    {
        for (const char** a = attributes; *a; a += 2) {
            if (localName(*a) == name)
                return a[1];
        }
        return nullptr;
    }

    static std::string_view localName(const char* qualified)
    {
        const char* colon = std::strrchr(qualified, ':');
        return colon ? std::string_view(colon + 1) : std::string_view(qualified);
    }

protected:
    void finishEarly() { m_done = true; }
    void fail(QString message)
    {
        if (m_error.isEmpty())
            m_error = std::move(message);
        m_done = true;
    }

private:
    bool m_done = false;
    QString m_error;
};

} // namespace quorvel::spreadsheet::xlsx
