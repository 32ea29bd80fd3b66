#pragma once

#include <QString>
#include <exception>

// A failure that ends the current command and is shown in the application's error box.
class SkladixError : public std::exception
{
public:
    explicit SkladixError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};
