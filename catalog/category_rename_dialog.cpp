#include "catalog/category_rename_dialog.h"

#include "ui/guard.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "ui/window_parts.h"
#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/goods_file.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace windowparts;

TForm9::TForm9(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Перименовать"));
    Edit1 = edit(this, {8, 12, 264, 21}, "Edit1", NameChars);
    Edit1->setText(QStringLiteral("Edit1"));
    // The field has no label on screen.
    Edit1->setAccessibleName(QStringLiteral("Новое название"));
    BitBtn1 = button(this, QStringLiteral("Ок"), {104, 44, 80, 25}, "BitBtn1");
    BitBtn1->setEnabled(false);
    BitBtn2 = button(this, QStringLiteral("Отмена"), {192, 44, 80, 25}, "BitBtn2");
    setFixed(*this, 280, 80);
    // Any change enables "Ок" for good, also the filling on opening.
    connect(Edit1, &QLineEdit::textChanged, BitBtn1, [this] { BitBtn1->setEnabled(true); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded(m_ctx.ui, [&] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm9::BitBtn1Click()
{
    AppState& s = m_ctx.state;
    TForm1& main = m_ctx.windows->form1();
    const QString oldName = s.CurrentCategory;
    const QString newName = cp1251::representable(Edit1->text());
    const QString slot = newName.left(GoodsItem::SlotChars);
    // Every record is rewritten, then all go to disk at once: one sync for the command, not one per item.
    goodsfile::RecordWriter writer(s);
    std::unique_ptr<Progress> progress;
    if (s.GoodsCount > ProgressGoods)
        progress = m_ctx.ui.progress(QStringLiteral("Переименование категории..."), s.GoodsCount);
    for (qint32 code = 1; code < s.GoodsCount; ++code) {
        if (progress && code % 4096 == 0)
            progress->setValue(code);
        GoodsItem& item = s.item(code);
        if (item.Category != oldName)
            continue;
        item.Category = slot;
        s.EditCode = code;
        // A failed write ends the rename at this item; the dialog stays open.
        writer.write(code);
    }
    writer.finish();
    progress.reset();
    s.CurrentCategory = newName;
    if (m_node)
        m_node->setText(0, newName);
    main.SaveList();
    main.Load();
    accept();
}
