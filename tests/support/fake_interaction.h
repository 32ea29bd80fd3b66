#pragma once

#include "common/interaction.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// The test side of the seams: queued answers, and a record of every box shown.
// A confirmation or modal window with no queued answer fails the test, and so does an answer left over.
class FakeInteraction : public Interaction
{
public:
    enum Kind {
        Message,
        Confirm,
        Warning,
        Error,
        OpenFile,
        SaveFile,
        PrintPreview,
        ChoosePrinter,
        OpenUrl,
        Modal
    };
    struct Shown
    {
        Kind kind;
        QString text; // the box's text, the address opened, or the title of the modal window
    };

    ~FakeInteraction() override;

    // Answers, taken in order.
    void answer(bool yes) { m_answers.push_back(yes); }
    void chooseFile(const QString& path) { m_files.push_back(path); }
    void chooseSaveFile(const QString& path) { m_saveFiles.push_back(path); }
    // The next print preview, or the next print dialog, prints into this PDF file.
    void printToPdf(const QString& path) { m_pdfs.push_back(path); }
    // The next progress that can be stopped is stopped by the user once it has counted this far.
    void cancelProgressAt(int done) { m_cancelAt = done; }
    // Runs while the next modal window is open; the window is closed afterwards if still open.
    void whileModal(std::function<void(QDialog&)> action) { m_modal.push_back(std::move(action)); }

    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList texts(Kind kind) const;
    QStringList messages() const { return texts(Message); }
    QStringList errors() const { return texts(Error); }
    void clearShown() { m_shown.clear(); }
    // Fails the test for every answer not used; called by the fixtures at the end of a test.
    void verifyAllUsed();

    QString lastOpenFolder; // the folder the file-open dialog was asked to open in
    QString lastOpenFileName;
    QString lastOpenFilter;
    QString lastSaveFileName; // the path the file-save dialog was asked to open on
    QString lastSaveFilter;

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
    std::unique_ptr<Progress> progress(const QString& label, int maximum) override;
    std::unique_ptr<Progress> cancellableProgress(const QString& label, int maximum) override;

    // Every progress indication asked for: its label, its maximum and the last value it was set to.
    struct ProgressShown
    {
        QString label;
        int maximum = 0;
        int last = 0;
        bool cancelForbidden = false; // the work said it can no longer be stopped
    };
    std::deque<ProgressShown> progressShown; // a deque: each progress keeps a reference to its own

private:
    bool nextAnswer(const QString& text);
    bool nextPdf(QPrinter& printer);

    std::vector<Shown> m_shown;
    std::deque<bool> m_answers;
    std::deque<QString> m_files;
    std::deque<QString> m_saveFiles;
    std::deque<QString> m_pdfs;
    std::deque<std::function<void(QDialog&)>> m_modal;
    int m_cancelAt = -1;
};
