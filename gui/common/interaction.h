#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class PrintedPages;
class QDialog;
class QPrinter;
class QWidget;

// The indication of a long piece of work; it goes away when destroyed.
class Progress
{
public:
    virtual ~Progress() = default;
    // How much of the maximum is done.
    virtual void setValue(int done) = 0;
    // Whether the user asked to stop the work; never for an indication without a way to stop.
    virtual bool cancelled() const { return false; }
    // From here on the work cannot be stopped: the way to stop it goes.
    virtual void forbidCancel() {}
};

// Everything modal or outside the program goes through here, so that tests can answer it headless.
class Interaction
{
public:
    virtual ~Interaction() = default;

    // A plain message box with an OK button.
    virtual void message(const QString& text) = 0;
    // A confirmation with Yes and Cancel; true only for Yes.
    virtual bool confirm(const QString& text) = 0;
    // A warning with Yes and No; true only for Yes.
    virtual bool warnYesNo(const QString& text) = 0;
    // The application's standard error box.
    virtual void error(const QString& text) = 0;
    // The file-open dialog; an empty text when the user cancels.
    virtual QString openFileName(const QString& folder, const QString& fileName, const QString& filter) = 0;
    // The file-save dialog, opened on a path (a folder and the file name offered); an empty text when
    // the user cancels.
    virtual QString saveFileName(const QString& path, const QString& filter) = 0;
    // The preview of a document, page by page, from which the user prints it.
    virtual void printPreview(PrintedPages& pages) = 0;
    // The system's print dialog, which sets up the printer; false when the user cancels.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // The shell's "open" on an address; the result is not looked at.
    virtual void openUrl(const QUrl& url) = 0;
    // Shows a dialog modally and returns when it has closed.
    virtual void showModal(QDialog& dialog) = 0;
    // An indication for a piece of work of `maximum` steps, shown only when the work takes long;
    // none by default.
    virtual std::unique_ptr<Progress> progress(const QString& label, int maximum);
    // The same with a button that stops the work.
    virtual std::unique_ptr<Progress> cancellableProgress(const QString& label, int maximum);
};
