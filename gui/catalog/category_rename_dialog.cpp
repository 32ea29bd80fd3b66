#include "catalog/category_rename_dialog.h"

#include "catalog/category_commands.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/window_parts.h"
#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/goods_record.h"

#include <QLineEdit>
#include <QPushButton>

using namespace windowparts;

TForm9::TForm9(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Перименовать"));
    Edit1 = edit(this, {8, 12, 264, 21}, "Edit1", goodsrecord::CategoryChars);
    Edit1->setText(QStringLiteral("Edit1"));
    // The field has no label on screen.
    Edit1->setAccessibleName(QStringLiteral("Новое название"));
    BitBtn1 = button(this, QStringLiteral("Ок"), {104, 44, 80, 25}, "BitBtn1");
    BitBtn1->setEnabled(false);
    BitBtn2 = button(this, QStringLiteral("Отмена"), {192, 44, 80, 25}, "BitBtn2");
    setFixed(*this, 280, 80);
    // The first change enables "Ок" and nothing disables it again; filling the field on opening counts.
    connect(Edit1, &QLineEdit::textChanged, BitBtn1, [this] { BitBtn1->setEnabled(true); });
    connectGuarded(this, m_ctx.ui, BitBtn1, &QPushButton::clicked, &TForm9::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm9::openFor(qsizetype node, const QString& name)
{
    Edit1->setText(name);
    m_node = node;
    m_ctx.ui.showModal(*this);
    m_node = categorycommands::NoNode;
}

void TForm9::BitBtn1Click()
{
    AppState& s = m_ctx.state;
    std::unique_ptr<Progress> progress;
    if (s.GoodsCount > ProgressGoods)
        progress = m_ctx.ui.cancellableProgress(QStringLiteral("Переименование категории..."), s.GoodsCount);
    // A failed write of Base.db takes the rename back and ends it here; the dialog stays open.
    const categorycommands::Renamed done = categorycommands::renameCategory(
        s, m_node, cp1251::representable(Edit1->text()),
        [&](qint32 code) {
            if (progress)
                progress->setValue(code);
        },
        [&] { return progress && progress->cancelled(); });
    progress.reset();
    // Stopped: every item keeps its name, and the dialog stays open.
    if (done.stopped)
        return;
    // If List.db keeps the old name, the renamed goods would belong to no node after a restart.
    if (m_writeTree && !m_writeTree()) {
        categorycommands::takeBackRename(s, done);
        return;
    }
    emit renamed();
    accept();
}
