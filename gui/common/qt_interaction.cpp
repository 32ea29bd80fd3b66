#include "common/qt_interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace {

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
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtInteraction::saveFileName(const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner(), QString(), path, filter);
}

void QtInteraction::printPreview(const std::function<void(QPrinter&)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, owner());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) { paint(*p); });
    dialog.exec();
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

// Qt's progress dialog, which appears only once the work has run for half a second.
class DialogProgress : public Progress
{
public:
    DialogProgress(const QString& label, int maximum)
        : m_dialog(label, QString(), 0, maximum, QApplication::activeWindow())
    {
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setCancelButton(nullptr);
        m_dialog.setValue(0);
    }
    void setValue(int done) override { m_dialog.setValue(done); }

private:
    QProgressDialog m_dialog;
};

} // namespace

std::unique_ptr<Progress> QtInteraction::progress(const QString& label, int maximum)
{
    return std::make_unique<DialogProgress>(label, maximum);
}
