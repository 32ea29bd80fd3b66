/*
 * Declares the Qt implementation of the interaction interface, through which callers reach dialogs
 * without creating them.
 */
#pragma once

#include "common/interaction.h"

// The real boxes and dialogs, owned by the application.
class QtInteraction : public Interaction
{
public:
    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    bool warnYesNo(const QString& text) override;
    void error(const QString& text) override;
    // `fileName` is preselected in `folder`; the result is empty when nothing was chosen.
    QString openFileName(const QString& folder, const QString& fileName, const QString& filter) override;
    QString saveFileName(const QString& path, const QString& filter) override;
    void printPreview(PrintedPages& pages) override;
    bool choosePrinter(QPrinter& printer) override;
    void openUrl(const QUrl& url) override;
    // The dialog's result code is dropped, so callers must read the outcome from the dialog
    // itself.
    void showModal(QDialog& dialog) override;
    std::unique_ptr<Progress> progress(const QString& label, int maximum) override;
    std::unique_ptr<Progress> cancellableProgress(const QString& label, int maximum) override;
};
