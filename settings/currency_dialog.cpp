/*
 * Lays out a small fixed dialog with one edit for the currency and saves it on "Ок". The text goes
 * to the settings file first and then to the shared state, so the two hold the same currency after
 * a successful save.
 */
#include "settings/currency_dialog.h"

#include "ui/guard.h"
#include "settings/settings_file.h"
#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/error.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm14::TForm14(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("Настойки"));
    setFixedSize(209, 89);

    Label1 = new QLabel(QStringLiteral("Валюта:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 19, 50, 16);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(72, 16, 121, 21);
    Label1->setBuddy(Edit1);

    BitBtn1 = new QPushButton(QStringLiteral("Ок"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(72, 50, 75, 25);
    // No default button: Enter in the edit does not press "Ок".
    BitBtn1->setAutoDefault(false);
    BitBtn1->setDefault(false);

    // BitBtn1Click throws when the file cannot be written, and an exception must not pass into
    // Qt's event loop, so the click runs through guarded.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded(m_ctx.ui, [this] { BitBtn1Click(); }); });
}

void TForm14::BitBtn1Click()
{
    // The file keeps the text in the code page; memory holds the same, so a restart changes nothing.
    const QString currency = cp1251::representable(Edit1->text());
    // Written before the state changes: on failure the throw leaves the old currency in memory and
    // the dialog open.
    if (!settingsfile::writeCurrency(m_ctx.state.dataDir, currency))
        throw SkladixError(QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1")
                               .arg(QDir::toNativeSeparators(m_ctx.state.dataPath(settingsfile::FileName))));
    m_ctx.state.Currency = currency;
    accept();
}
