/*
 * Lays out the controls for one goods item in a dialog, moves texts between them and a GoodsItem,
 * and steers the Enter key. The constructor must run first, as the other methods use its controls.
 * The owning dialog then registers fields through setEnterChain() or ignoreEnter(), which fill the
 * step list that eventFilter() looks up on every Enter. fill() and store() are the two directions
 * of the same eight texts.
 */
#include "catalog/goods_fields.h"

#include "common/window_parts.h"
#include "store/cp1251.h"
#include "store/goods_item.h"
#include "store/goods_record.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace windowparts;

namespace {

constexpr int DialogWidth = 480;
constexpr int FieldX = 104;
constexpr int GroupX = 316;

// Puts each text through the same code page 1251 bound of SlotChars on its way into the item, in
// addition to the length limits set on the edits themselves.
QString slotText(const QString& typed)
{
    return cp1251::bounded(typed, GoodsItem::SlotChars);
}

} // namespace

// The dialog becomes the QObject parent and deletes this object with itself. Every y below is
// counted from top, so the whole block moves down when a dialog needs room above it.
GoodsFields::GoodsFields(QDialog& dialog, int top, const QString& okText) : QObject(&dialog)
{
    const auto row = [&](const QString& caption, int y, const char* labelName) {
        return label(&dialog, caption, {8, top + y + 3}, labelName);
    };
    QLabel* name = row(QStringLiteral("Найменование"), 8, "Label1");
    Edit1 =
        edit(&dialog, {FieldX, top + 8, DialogWidth - FieldX - 8, 21}, "Edit1", goodsrecord::Name.chars());
    name->setBuddy(Edit1);
    QLabel* showcase = row(QStringLiteral("Витрина"), 36, "Label2");
    Edit2 = edit(&dialog, {FieldX, top + 36, DialogWidth - FieldX - 8, 21}, "Edit2",
                 goodsrecord::Showcase.chars());
    showcase->setBuddy(Edit2);
    QLabel* qty = row(QStringLiteral("Кол-во"), 64, "Label3");
    Edit6 = edit(&dialog, {FieldX, top + 64, 72, 21}, "Edit6", goodsrecord::Qty.chars());
    qty->setBuddy(Edit6);
    QLabel* supplier = row(QStringLiteral("Поставщик"), 92, "Label4");
    ComboBox1 = new QComboBox(&dialog);
    supplier->setBuddy(ComboBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(FieldX, top + 92, GroupX - FieldX - 12, 21);
    ComboBox1->setEditable(true);
    // Without NoInsert, Enter in the box would add the typed text to its drop-down list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->lineEdit()->setMaxLength(goodsrecord::Supplier.chars());
    QLabel* minStock = row(QStringLiteral("Мин остаток"), 120, "Label5");
    Edit7 = edit(&dialog, {FieldX, top + 120, 72, 21}, "Edit7", goodsrecord::MinStock.chars());
    minStock->setBuddy(Edit7);

    GroupBox1 = new QGroupBox(QStringLiteral("Цена"), &dialog);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(GroupX, top + 56, DialogWidth - GroupX - 8, 96);
    // Each price field is named by its own label, not by the group's title.
    const auto price = [&](const QString& caption, int y, const char* labelName, const char* editName) {
        QLabel* l = label(GroupBox1, caption, {10, y + 3}, labelName);
        QLineEdit* e = edit(GroupBox1, {48, y, 100, 21}, editName, goodsrecord::PriceChars);
        l->setBuddy(e);
        return e;
    };
    Edit3 = price(QStringLiteral("Зак"), 18, "Label6", "Edit3");
    Edit4 = price(QStringLiteral("Опт"), 42, "Label7", "Edit4");
    Edit5 = price(QStringLiteral("Розн"), 66, "Label8", "Edit5");

    // The buttons are placed from the right edge: 480 - 8 - 160 - 4 gives x = 308 for this one and
    // 480 - 8 - 80 gives 392 for the next, which leaves 4 pixels between them.
    BitBtn1 = button(&dialog, okText, {DialogWidth - 8 - 2 * 80 - 4, top + 164, 80, 25}, "BitBtn1");
    BitBtn2 = button(&dialog, QStringLiteral("Отмена"), {DialogWidth - 8 - 80, top + 164, 80, 25}, "BitBtn2");
    setFixed(dialog, DialogWidth, top + 164 + 25 + 8);

    QWidget* order[] = {Edit1, Edit2, Edit3, Edit4, Edit5, BitBtn1, Edit6, ComboBox1, Edit7, BitBtn2};
    // Each call links one pair of neighbours, so ten widgets take nine calls; the i + 1 bound
    // keeps the last pair inside the array.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void GoodsFields::watchEnter(QWidget* field)
{
    field->installEventFilter(this);
    // An editable box gets its keys in its own line edit.
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        box->lineEdit()->installEventFilter(this);
}

void GoodsFields::setEnterChain(std::vector<QWidget*> chain)
{
    for (size_t i = 0; i < chain.size(); ++i) {
        watchEnter(chain[i]);
        // Steps are appended, not replaced, so a second call adds to the chain already there. For
        // fields A, B, C the steps are A to B, B to C, and C to nullptr.
        m_steps.push_back({chain[i], i + 1 < chain.size() ? chain[i + 1] : nullptr, false});
    }
}

void GoodsFields::ignoreEnter(QWidget* field)
{
    watchEnter(field);
    m_steps.push_back({field, nullptr, true});
}

bool GoodsFields::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The steps hold the box itself, while its keys arrive at the inner line edit. Without this
    // mapping no step would match, and Enter in the supplier field would go on to its usual
    // handling.
    if (watched == ComboBox1->lineEdit())
        watched = ComboBox1;
    // The first step of a field wins, so a field registered twice follows its earlier
    // registration.
    for (const Step& step : m_steps) {
        if (step.field != watched)
            continue;
        // Returning true swallows the key. Passed on, it could reach the dialog, where QDialog
        // answers Enter by clicking its default button.
        if (step.ignored)
            return true;
        if (step.next)
            step.next->setFocus(Qt::TabFocusReason);
        else
            BitBtn1->click();
        return true;
    }
    return false;
}

void GoodsFields::fill(const GoodsItem& item)
{
    Edit1->setText(item.Name);
    Edit2->setText(item.Showcase);
    Edit3->setText(item.PurchasePrice);
    Edit4->setText(item.WholesalePrice);
    Edit5->setText(item.RetailPrice);
    Edit6->setText(item.Qty);
    // The supplier goes into the edit text, so it need not be among the items of the drop-down
    // list.
    ComboBox1->setEditText(item.Supplier);
    Edit7->setText(item.MinStock);
}

void GoodsFields::store(GoodsItem& item) const
{
    item.Name = slotText(Edit1->text());
    item.Qty = slotText(Edit6->text());
    item.Showcase = slotText(Edit2->text());
    item.RetailPrice = slotText(Edit5->text());
    item.WholesalePrice = slotText(Edit4->text());
    item.PurchasePrice = slotText(Edit3->text());
    item.Supplier = slotText(supplier());
    item.MinStock = slotText(Edit7->text());
}

QString GoodsFields::supplier() const
{
    return ComboBox1->currentText();
}
