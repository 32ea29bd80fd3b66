/*
 * Puts the program's questions, messages, file and printer choices and progress on the screen with
 * Qt widgets. A box or file dialog built here gets the currently active window as parent and runs
 * its own event loop, so the call returns only once the user has closed it. Progress works the
 * other way round: the caller receives an object, drives it during the work, and removes the
 * dialog by destroying it.
 */
#include "common/qt_interaction.h"

#include "common/print_preview_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace {

// Null while no window of the program is active; the box then opens without a parent.
QWidget* owner()
{
    return QApplication::activeWindow();
}

QString title()
{
    return QApplication::applicationDisplayName();
}

} // namespace

void QtInteraction::message(const QString& text)
{
    // A plain message: its text and "OK", no icon.
    QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, owner());
    box.exec();
}

bool QtInteraction::confirm(const QString& text)
{
    // Cancel is the default button and also what Escape gives, so only a deliberate Yes returns
    // true.
    return QMessageBox::question(owner(), title(), text, QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Yes;
}

bool QtInteraction::warnYesNo(const QString& text)
{
    return QMessageBox::warning(owner(), title(), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void QtInteraction::error(const QString& text)
{
    QMessageBox::critical(owner(), title(), text);
}

QString QtInteraction::openFileName(const QString& folder, const QString& fileName, const QString& filter)
{
    QFileDialog dialog(owner(), QString(), folder, filter);
    // AnyFile accepts a typed name that does not exist, so a returned path may still fail to open.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtInteraction::saveFileName(const QString& path, const QString& filter)
{
    // Empty when the user cancels.
    return QFileDialog::getSaveFileName(owner(), QString(), path, filter);
}

void QtInteraction::printPreview(PrintedPages& pages)
{
    PrintPreviewDialog dialog(pages, *this, owner());
    dialog.exec();
}

bool QtInteraction::choosePrinter(QPrinter& printer)
{
    // The dialog writes the choices into the caller's printer, which is ready for use after true.
    QPrintDialog dialog(&printer, owner());
    return dialog.exec() == QDialog::Accepted;
}

void QtInteraction::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void QtInteraction::showModal(QDialog& dialog)
{
    dialog.exec();
}

namespace {

// Qt's progress dialog, which appears only once the work looks to take more than about a second.
class DialogProgress : public Progress
{
public:
    DialogProgress(const QString& label, int maximum, bool cancellable)
        : m_dialog(label, cancellable ? QStringLiteral("Отмена") : QString(), 0, maximum,
                   QApplication::activeWindow())
    {
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(1000);
        if (!cancellable)
            m_dialog.setCancelButton(nullptr);
        m_dialog.setValue(0);
    }
    // On a visible modal dialog this also runs pending events: that is how a click on the cancel
    // button arrives during the work, but other handlers can run between two steps too. Reaching
    // the maximum resets and hides the dialog.
    void setValue(int done) override { m_dialog.setValue(done); }
    bool cancelled() const override { return m_dialog.wasCanceled(); }
    void forbidCancel() override
    {
        m_dialog.setCancelButton(nullptr);
        // Without this the dialog would keep the room of the removed button.
        m_dialog.resize(m_dialog.sizeHint());
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

std::unique_ptr<Progress> QtInteraction::progress(const QString& label, int maximum)
{
    return std::make_unique<DialogProgress>(label, maximum, false);
}

std::unique_ptr<Progress> QtInteraction::cancellableProgress(const QString& label, int maximum)
{
    return std::make_unique<DialogProgress>(label, maximum, true);
}
