/*
 * Builds a receipts dialog around a single grid whose model has no headers and gets no rows; no
 * handlers are connected.
 */
#include "sales/receipts_window.h"

#include "common/string_grid.h"

#include <QTableView>

TForm13::TForm13(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Чеки"));
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    grid->setAccessibleName(QStringLiteral("Чеки"));
    grid->setModel(new StringGridModel({}, this));
    setUpGrid(*grid, {});
}
