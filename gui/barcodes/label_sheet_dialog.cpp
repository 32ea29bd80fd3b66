/*
 * Asks which goods get price labels and how the sheet is divided, then hands the pages to the
 * print preview. openFor keeps both lists of codes and the date, and loads the stored sheet
 * settings into the fields. BitBtn1Click reads the fields back, stores them if they changed, and
 * makes labels from the list the radio buttons point to. It leaves the dialog open, so the sheet
 * can be adjusted and previewed again.
 */
#include "barcodes/label_sheet_dialog.h"

#include "barcodes/label_pages.h"
#include "barcodes/label_sheet.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/window_parts.h"
#include "store/app_state.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The range starts at 1, so a sheet has at least one column and one row; the box pulls a value set
// outside the range to its nearer end.
QSpinBox* whole(QWidget* parent, const QRect& geometry, const char* name, int most)
{
    auto* box = windowparts::named(new QSpinBox(parent), name);
    box->setGeometry(geometry);
    box->setRange(1, most);
    return box;
}

QDoubleSpinBox* millimetres(QWidget* parent, const QRect& geometry, const char* name)
{
    auto* box = windowparts::named(new QDoubleSpinBox(parent), name);
    box->setGeometry(geometry);
    box->setRange(0, labelsheet::MaxMarginMm);
    // The box rounds what it is given to one decimal: a margin of 4.27 set by openFor would show,
    // and be read back, as 4.3.
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" мм"));
    // Millimetres are typed and shown with the comma, as every number of the program.
    QLocale russian(QLocale::Russian);
    // The box takes a copy of the locale, so the option has to be set before setLocale.
    russian.setNumberOptions(QLocale::OmitGroupSeparator);
    box->setLocale(russian);
    return box;
}

} // namespace

LabelSheetDialog::LabelSheetDialog(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    using namespace windowparts;
    setObjectName(QStringLiteral("LabelSheetDialog"));
    setWindowTitle(QStringLiteral("Ценники"));
    setFixed(*this, 361, 265);

    auto* goodsBox = new QGroupBox(QStringLiteral("Товары"), this);
    goodsBox->setGeometry(8, 8, 345, 70);
    // Both radio buttons share one parent, which makes them exclusive; BitBtn1Click therefore
    // needs to ask only the first.
    RadioButton1 = named(new QRadioButton(goodsBox), "RadioButton1");
    RadioButton1->setGeometry(10, 20, 325, 20);
    RadioButton2 = named(new QRadioButton(goodsBox), "RadioButton2");
    RadioButton2->setGeometry(10, 42, 325, 20);

    auto* sheetBox = new QGroupBox(QStringLiteral("Лист этикеток"), this);
    sheetBox->setGeometry(8, 86, 345, 132);
    label(sheetBox, QStringLiteral("Колонок:"), QPoint(10, 28));
    SpinEdit1 = whole(sheetBox, {100, 24, 75, 24}, "SpinEdit1", labelsheet::MaxColumns);
    label(sheetBox, QStringLiteral("Рядов:"), QPoint(190, 28));
    SpinEdit2 = whole(sheetBox, {255, 24, 80, 24}, "SpinEdit2", labelsheet::MaxRows);
    label(sheetBox, QStringLiteral("Поля: слева"), QPoint(10, 64));
    SpinEdit3 = millimetres(sheetBox, {100, 60, 75, 24}, "SpinEdit3");
    label(sheetBox, QStringLiteral("сверху"), QPoint(190, 64));
    SpinEdit4 = millimetres(sheetBox, {255, 60, 80, 24}, "SpinEdit4");
    label(sheetBox, QStringLiteral("справа"), QPoint(10, 100));
    SpinEdit5 = millimetres(sheetBox, {100, 96, 75, 24}, "SpinEdit5");
    label(sheetBox, QStringLiteral("снизу"), QPoint(190, 100));
    SpinEdit6 = millimetres(sheetBox, {255, 96, 80, 24}, "SpinEdit6");

    BitBtn1 = button(this, QStringLiteral("Просмотр…"), {160, 228, 105, 27}, "BitBtn1");
    BitBtn2 = button(this, QStringLiteral("Закрыть"), {272, 228, 81, 27}, "BitBtn2");
    BitBtn1->setDefault(true);

    connectGuarded(this, m_ctx.ui, BitBtn1, &QPushButton::clicked, &LabelSheetDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

void LabelSheetDialog::openFor(std::vector<qint32> chosen, std::vector<qint32> category,
                               const QString& categoryName, const QString& dateText)
{
    m_chosen = std::move(chosen);
    m_category = std::move(category);
    m_date = dateText;
    RadioButton1->setText(QStringLiteral("Выбранные в списке: %1").arg(m_chosen.size()));
    RadioButton2->setText(QStringLiteral("Вся категория «%1»: %2").arg(categoryName).arg(m_category.size()));
    // With nothing chosen the first button is disabled, and the line below then checks the second,
    // so a disabled choice is not left checked. Three chosen goods check the first button; one or
    // none checks the whole category.
    RadioButton1->setEnabled(!m_chosen.empty());
    // One row chosen is where the list's cursor stands; several are a choice.
    (m_chosen.size() > 1 ? RadioButton1 : RadioButton2)->setChecked(true);

    // Read anew on each opening, so field changes that were never previewed are dropped.
    const labelsheet::Settings s = labelsheet::read(m_ctx.state.dataDir);
    SpinEdit1->setValue(s.columns);
    SpinEdit2->setValue(s.rows);
    SpinEdit3->setValue(s.leftMm);
    SpinEdit4->setValue(s.topMm);
    SpinEdit5->setValue(s.rightMm);
    SpinEdit6->setValue(s.bottomMm);
    m_ctx.ui.showModal(*this);
}

void LabelSheetDialog::BitBtn1Click()
{
    // The values follow the order of the members of Settings: columns, rows, then left, top, right
    // and bottom, matching what openFor puts into each field.
    const labelsheet::Settings s{SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value(),
                                 SpinEdit4->value(), SpinEdit5->value(), SpinEdit6->value()};
    // Comparing first leaves the file alone when nothing changed. A failed write is only reported:
    // the preview still goes ahead with the values from the fields.
    if (s != labelsheet::read(m_ctx.state.dataDir) && !labelsheet::write(m_ctx.state.dataDir, s))
        m_ctx.ui.message(
            QStringLiteral("Размеры листа ценников не сохранены: не удалось записать файл settings.ini"));
    // The lists are not moved from here, as the next click needs them again.
    auto labels =
        labelsheet::labelsFor(m_ctx.state, RadioButton1->isChecked() ? m_chosen : m_category, m_date);
    if (labels.empty()) {
        m_ctx.ui.message(QStringLiteral("Нет товаров для ценников"));
        return;
    }
    // The pages live only until this handler returns, so printPreview has to be done with them by
    // then.
    LabelPages pages(std::move(labels), s);
    m_ctx.ui.printPreview(pages);
}
