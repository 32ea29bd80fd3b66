#pragma once

#include "common/context.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Реквизиты магазина": what the shop's sales slips say of the seller, and how they are printed.
class ShopDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    ShopDetailsDialog(Context& context, QWidget* parent);

    // Shows the dialog modally on the settings as settings.ini holds them.
    void openOnSettings();
    // Checks the ИНН and writes the settings; a wrong ИНН or a failed write keeps the dialog open.
    void okClick();

private:
    void fill();

    QLineEdit* m_seller;
    QLineEdit* m_inn;
    QLineEdit* m_address;
    QLineEdit* m_position;
    QLineEdit* m_person;
    QComboBox* m_printer;
    QComboBox* m_form;
    QCheckBox* m_atOnce;
    QPushButton* m_ok;
    QPushButton* m_cancel;

    Context& m_ctx;
};
