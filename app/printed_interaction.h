#pragma once

#include "common/interaction.h"

#include <cstdio>

// Boxes written to a stream, one line each, for a start where nobody can answer one: a message goes on
// at once, a question is answered No, a dialog is not shown.
class PrintedInteraction : public Interaction
{
public:
    explicit PrintedInteraction(std::FILE* out) : m_out(out) {}

    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    bool warnYesNo(const QString& text) override;
    void error(const QString& text) override;
    QString openFileName(const QString& folder, const QString& fileName, const QString& filter) override;
    QString saveFileName(const QString& path, const QString& filter) override;
    void printPreview(PrintedPages& pages) override;
    bool choosePrinter(QPrinter& printer) override;
    void openUrl(const QUrl& url) override;
    void showModal(QDialog& dialog) override;

private:
    void print(const QString& text);

    std::FILE* m_out;
};
