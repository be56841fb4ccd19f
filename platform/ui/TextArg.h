// A text argument taken in either string type of the program: std::string
// (UTF-8) from the logic libraries or QString from the windows.
#pragma once
#include <QString>
#include <string>

namespace platform {

class TextArg {
public:
    TextArg(const QString& text) : m_text(text) {}
    TextArg(const std::string& text) : m_text(QString::fromStdString(text)) {}
    TextArg(const char* text) : m_text(QString::fromUtf8(text)) {}
    const QString& str() const { return m_text; }

private:
    QString m_text;
};

}  // namespace platform
