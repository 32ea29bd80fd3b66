/*
 * Edits the seller's details and the slip printing options kept in the settings under the data
 * directory. The constructor only builds the form; openOnSettings() loads the stored values
 * through fill() before each showing, so edits dropped with Cancel do not reappear. okClick()
 * gathers the widgets back into one Shop value, writes it and closes the dialog only when the
 * write succeeded.
 */
#include "slip/shop_details_dialog.h"

#include "common/guard.h"
#include "common/interaction.h"
#include "settings/settings_file.h"
#include "slip/inn_check.h"
#include "slip/shop_settings.h"
#include "store/app_state.h"
#include "store/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown for the list entry whose data is an empty string. The empty string, not this text, is what
// gets stored, so the wording can change without touching saved settings.
const QString DefaultPrinter = QStringLiteral("(принтер по умолчанию)");

QLineEdit* edit(QWidget* parent, const char* name, const QString& placeholder)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(placeholder);
    e->setMinimumWidth(320);
    return e;
}

} // namespace

ShopDetailsDialog::ShopDetailsDialog(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("ShopDetails"));
    setWindowTitle(QStringLiteral("Реквизиты магазина"));

    m_seller = edit(this, "seller", QStringLiteral("ООО «Ромашка» или ИП Иванов Иван Иванович"));
    m_inn = edit(this, "inn", QStringLiteral("10 цифр для организации, 12 для ИП"));
    // Twelve is the longer of the two lengths the placeholder names; whether a shorter number is
    // acceptable is left to inn::problem() in okClick().
    m_inn->setMaxLength(12);
    m_address = edit(this, "address", QStringLiteral("г. Город, ул. Улица, д. 1"));
    m_position = edit(this, "position", QStringLiteral("Продавец"));
    m_person = edit(this, "person", QStringLiteral("Иванов И. И."));

    auto* seller = new QGroupBox(QStringLiteral("Продавец"), this);
    auto* sellerForm = new QFormLayout(seller);
    sellerForm->addRow(QStringLiteral("Наименование:"), m_seller);
    sellerForm->addRow(QStringLiteral("ИНН:"), m_inn);
    sellerForm->addRow(QStringLiteral("Адрес:"), m_address);
    sellerForm->addRow(QStringLiteral("Должность:"), m_position);
    sellerForm->addRow(QStringLiteral("Ф. И. О.:"), m_person);

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printer"));
    m_form = new QComboBox(this);
    m_form->setObjectName(QStringLiteral("form"));
    // Each item carries its Form value as data, and both fill() and okClick() go by that data. The
    // items can therefore be reordered without changing what is saved.
    m_form->addItem(QStringLiteral("Лист A5"), int(shopsettings::Form::A5));
    m_form->addItem(QStringLiteral("Лист A4"), int(shopsettings::Form::A4));
    m_form->addItem(QStringLiteral("Лента 58 мм (32 знака в строке)"), int(shopsettings::Form::Roll58));
    m_form->addItem(QStringLiteral("Лента 80 мм (42 знака в строке)"), int(shopsettings::Form::Roll80));
    m_atOnce =
        new QCheckBox(QStringLiteral("Печатать сразу после продажи, без предварительного просмотра"), this);
    m_atOnce->setObjectName(QStringLiteral("printAtOnce"));

    auto* printing = new QGroupBox(QStringLiteral("Печать товарного чека"), this);
    auto* printingForm = new QFormLayout(printing);
    printingForm->addRow(QStringLiteral("Принтер:"), m_printer);
    printingForm->addRow(QStringLiteral("Форма:"), m_form);
    printingForm->addRow(m_atOnce);

    auto* buttons = new QDialogButtonBox(this);
    // The role only decides where the button box puts the button. The box's accepted() signal is
    // left unconnected, since closing on it would bypass the checks in okClick().
    m_ok = buttons->addButton(QStringLiteral("Ок"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(seller);
    layout->addWidget(printing);
    layout->addWidget(buttons);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connectGuarded(this, m_ctx.ui, m_ok, &QPushButton::clicked, &ShopDetailsDialog::okClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ShopDetailsDialog::fill()
{
    const shopsettings::Shop shop = shopsettings::read(m_ctx.state.dataDir);
    m_seller->setText(shop.requisites.seller);
    m_inn->setText(shop.requisites.inn);
    m_address->setText(shop.requisites.address);
    m_position->setText(shop.requisites.position);
    m_person->setText(shop.requisites.person);

    // The printers Qt sees now, and the one chosen before even when it is not connected today.
    m_printer->clear();
    // This entry must stay first: index 0 is also the fallback when the selection is set below.
    m_printer->addItem(DefaultPrinter, QString());
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (!shop.printing.printer.isEmpty() && !names.contains(shop.printing.printer))
        names << shop.printing.printer;
    // Example: with A and B available and C stored, the list is default, A, B, C and index 3 gets
    // selected. Pressing "Ок" without touching the list then writes C back.
    for (const QString& name : names)
        m_printer->addItem(name, name);
    m_printer->setCurrentIndex(std::max(0, m_printer->findData(shop.printing.printer)));
    // findData() gives -1 for a value not in the list, and max() turns that into index 0, the A5
    // sheet.
    m_form->setCurrentIndex(std::max(0, m_form->findData(int(shop.printing.form))));
    m_atOnce->setChecked(shop.printing.printAtOnce);
}

void ShopDetailsDialog::openOnSettings()
{
    fill();
    m_ctx.ui.showModal(*this);
}

// Leaves early on a bad number, with the focus on its field and nothing written. Otherwise all the
// settings are written together.
void ShopDetailsDialog::okClick()
{
    const QString number = m_inn->text().trimmed();
    // The requisites may be filled in over time; an ИНН that is there must be sound.
    if (!number.isEmpty()) {
        if (const auto problem = inn::problem(number)) {
            m_ctx.ui.message(*problem);
            m_inn->setFocus();
            return;
        }
    }
    // The members are set by position, and the five requisites are all strings, so a swapped pair
    // would compile and be saved under the wrong names. Keep the order in step with the Shop
    // structure.
    const shopsettings::Shop shop{{m_seller->text().trimmed(), number, m_address->text().trimmed(),
                                   m_position->text().trimmed(), m_person->text().trimmed()},
                                  {m_printer->currentData().toString(),
                                   shopsettings::Form(m_form->currentData().toInt()), m_atOnce->isChecked()}};
    // Throwing here skips accept(), so what the user typed stays on screen for another try.
    if (!shopsettings::write(m_ctx.state.dataDir, shop))
        throw SkladixError(QStringLiteral("Реквизиты не сохранены: не удалось записать файл %1")
                               .arg(m_ctx.state.dataPath(settingsfile::FileName)));
    accept();
}
