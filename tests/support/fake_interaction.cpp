/*
 * Stands in for the user: the program's calls for boxes, file names, printing and modal windows
 * are recorded and answered from queues the test filled beforehand. Each kind of answer has its
 * own queue, taken from the front. A call that finds its queue empty adds a test failure and
 * returns a refusal or an empty result, so the program can go on. verifyAllUsed() closes the
 * circle by failing on whatever was left over.
 */
#include "support/fake_interaction.h"

#include "common/printed_pages.h"

#include <QDialog>
#include <QPrinter>
#include <gtest/gtest.h>

FakeInteraction::~FakeInteraction() = default;

QStringList FakeInteraction::texts(Kind kind) const
{
    QStringList out;
    for (const Shown& s : m_shown) {
        if (s.kind == kind)
            out << s.text;
    }
    return out;
}

void FakeInteraction::verifyAllUsed()
{
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " queued answer(s) left unused";
    EXPECT_TRUE(m_files.empty()) << m_files.size() << " queued file name(s) left unused";
    EXPECT_TRUE(m_saveFiles.empty()) << m_saveFiles.size() << " queued save file name(s) left unused";
    EXPECT_TRUE(m_pdfs.empty()) << m_pdfs.size() << " queued print(s) left unused";
    EXPECT_TRUE(m_modal.empty()) << m_modal.size() << " queued modal action(s) left unused";
    // The queues are emptied after reporting, so a second call does not report the same leftovers
    // again.
    m_answers.clear();
    m_files.clear();
    m_saveFiles.clear();
    m_pdfs.clear();
    m_modal.clear();
}

bool FakeInteraction::nextAnswer(const QString& text)
{
    // An unexpected question is answered with no, the same as a queued refusal.
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

void FakeInteraction::message(const QString& text)
{
    m_shown.push_back({Message, text});
}

bool FakeInteraction::confirm(const QString& text)
{
    m_shown.push_back({Confirm, text});
    return nextAnswer(text);
}

bool FakeInteraction::warnYesNo(const QString& text)
{
    m_shown.push_back({Warning, text});
    return nextAnswer(text);
}

void FakeInteraction::error(const QString& text)
{
    m_shown.push_back({Error, text});
}

QString FakeInteraction::openFileName(const QString& folder, const QString& fileName, const QString& filter)
{
    // Recorded before the queue is looked at, so an unexpected dialog also shows up in the record.
    // The text kept is the folder, not the file name.
    m_shown.push_back({OpenFile, folder});
    lastOpenFolder = folder;
    lastOpenFileName = fileName;
    lastOpenFilter = filter;
    if (m_files.empty()) {
        ADD_FAILURE() << "unexpected file-open dialog";
        return {};
    }
    QString path = m_files.front();
    m_files.pop_front();
    return path;
}

QString FakeInteraction::saveFileName(const QString& fileName, const QString& filter)
{
    m_shown.push_back({SaveFile, fileName});
    lastSaveFileName = fileName;
    lastSaveFilter = filter;
    if (m_saveFiles.empty()) {
        ADD_FAILURE() << "unexpected file-save dialog";
        return {};
    }
    QString path = m_saveFiles.front();
    m_saveFiles.pop_front();
    return path;
}

bool FakeInteraction::nextPdf(QPrinter& printer)
{
    // No failure is added here: the callers do that, each naming its own kind of dialog.
    if (m_pdfs.empty())
        return false;
    // Sends the output to a file, so no real printer is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdfs.front());
    m_pdfs.pop_front();
    return true;
}

void FakeInteraction::printPreview(PrintedPages& pages)
{
    m_shown.push_back({PrintPreview, QString()});
    QPrinter printer(QPrinter::HighResolution);
    if (!nextPdf(printer)) {
        ADD_FAILURE() << "unexpected print preview";
        return;
    }
    EXPECT_TRUE(printPages(printer, pages, nullptr));
}

bool FakeInteraction::choosePrinter(QPrinter& printer)
{
    m_shown.push_back({ChoosePrinter, QString()});
    if (!nextPdf(printer)) {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    // The caller goes on to print with this printer, which now writes to the queued PDF.
    return true;
}

void FakeInteraction::openUrl(const QUrl& url)
{
    m_shown.push_back({OpenUrl, url.toString()});
}

void FakeInteraction::showModal(QDialog& dialog)
{
    m_shown.push_back({Modal, dialog.windowTitle()});
    if (m_modal.empty()) {
        ADD_FAILURE() << "unexpected modal window: " << dialog.windowTitle().toStdString();
        return;
    }
    // Taken off the queue before it runs, so that a second modal window opened by the action gets
    // the next queued action and not this one again.
    auto action = std::move(m_modal.front());
    m_modal.pop_front();
    // As QDialog::exec does: modal while shown, as before afterwards.
    const bool wasModal = dialog.isModal();
    // Set before show(), since Qt applies a change of modality only when a window is shown.
    dialog.setModal(true);
    // show() returns at once, unlike exec(), so the action runs straight after it on the same call
    // stack.
    dialog.show();
    action(dialog);
    // The action may have closed the dialog already, for example by clicking its button.
    if (dialog.isVisible())
        dialog.hide();
    dialog.setModal(wasModal);
}

namespace {

// Writes what the work reports into a ProgressShown owned by the FakeInteraction, which must
// therefore outlive it. The test can still read the record after the progress object is gone.
class RecordedProgress : public Progress
{
public:
    RecordedProgress(FakeInteraction::ProgressShown& shown, int cancelAt)
        : m_shown(shown), m_cancelAt(cancelAt)
    {
    }
    void setValue(int done) override { m_shown.last = done; }
    // With a limit of 3 this is false at 2 and true from 3 on. A limit of 0 cancels before any
    // step, as the count starts at 0, and a negative one never cancels.
    bool cancelled() const override { return m_cancelAt >= 0 && m_shown.last >= m_cancelAt; }
    void forbidCancel() override { m_shown.cancelForbidden = true; }

private:
    FakeInteraction::ProgressShown& m_shown;
    int m_cancelAt;
};

} // namespace

std::unique_ptr<Progress> FakeInteraction::progress(const QString& label, int maximum)
{
    progressShown.push_back({label, maximum, 0});
    // The reference stays valid when more progresses are added, because push_back on a deque does
    // not move its elements.
    return std::make_unique<RecordedProgress>(progressShown.back(), -1);
}

std::unique_ptr<Progress> FakeInteraction::cancellableProgress(const QString& label, int maximum)
{
    progressShown.push_back({label, maximum, 0});
    // The limit serves one progress and is then reset. progress() leaves it alone, so it waits for
    // the next one that can be cancelled.
    const int cancelAt = m_cancelAt;
    m_cancelAt = -1;
    return std::make_unique<RecordedProgress>(progressShown.back(), cancelAt);
}
