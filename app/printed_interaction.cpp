/*
 * Answers the program's boxes without a user: texts go to the stream, and whatever needs a choice
 * gets the answer that does nothing.
 */
#include "app/printed_interaction.h"

void PrintedInteraction::print(const QString& text)
{
    std::fputs(text.toUtf8().append('\n').constData(), m_out);
    // Flushed at once, so the line is out even if the process ends abruptly.
    std::fflush(m_out);
}

void PrintedInteraction::message(const QString& text)
{
    print(text);
}

bool PrintedInteraction::confirm(const QString& text)
{
    print(text);
    return false;
}

bool PrintedInteraction::warnYesNo(const QString& text)
{
    print(text);
    return false;
}

void PrintedInteraction::error(const QString& text)
{
    print(text);
}

QString PrintedInteraction::openFileName(const QString&, const QString&, const QString&)
{
    // Callers such as ImportClick take the empty path as a cancelled choice.
    return {};
}

QString PrintedInteraction::saveFileName(const QString&, const QString&)
{
    return {};
}

void PrintedInteraction::printPreview(PrintedPages&) {}

bool PrintedInteraction::choosePrinter(QPrinter&)
{
    return false;
}

void PrintedInteraction::openUrl(const QUrl&) {}

void PrintedInteraction::showModal(QDialog&) {}
