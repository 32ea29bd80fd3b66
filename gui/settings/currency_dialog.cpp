/*
 * Lets the user edit a single text setting. openFor() fills the edit before each showing, so text
 * left over from a cancelled opening does not come back; BitBtn1Click() hands the text to
 * settings::setCurrency() and closes.
 */
#include "settings/currency_dialog.h"

#include "common/guard.h"
#include "common/interaction.h"
#include "settings/currency_command.h"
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

    connectGuarded(this, m_ctx.ui, BitBtn1, &QPushButton::clicked, &TForm14::BitBtn1Click);
}

void TForm14::openFor(const QString& currency)
{
    Edit1->setText(currency);
    m_ctx.ui.showModal(*this);
}

void TForm14::BitBtn1Click()
{
    // The text is passed on as typed, with no trimming and no test for empty. accept() has to come
    // second: an exception from setCurrency() then skips it.
    settings::setCurrency(m_ctx.state, Edit1->text());
    accept();
}
