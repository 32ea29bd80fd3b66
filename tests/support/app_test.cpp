#include "support/app_test.h"
#include "common/grid_view.h"

#include "catalog/goods_fields.h"
#include "catalog/goods_list_model.h"
#include "common/string_grid.h"
#include "store/goods_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <sys/stat.h>

bool AppTest::start()
{
    // A program this test started before ends first, as if it were closed.
    stop();
    program = Program::start(dir.path(), ui, clock, QStringLiteral("support@skladix.example"),
                             QUrl(QStringLiteral("https://skladix.example/")));
    state = program ? &program->state() : nullptr;
    context = program ? &program->context() : nullptr;
    windows = program ? &program->windows() : nullptr;
    return program != nullptr;
}

void AppTest::stop()
{
    state = nullptr;
    context = nullptr;
    windows = nullptr;
    program.reset();
}

void AppTest::restart()
{
    start();
}

void AppTest::TearDown()
{
    stop();
    ui.verifyAllUsed();
}

void AppTest::chooseCategory(const QString& text)
{
    const auto found = main().TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << "no category " << text.toStdString();
    main().TreeView1->setCurrentItem(found.first());
}

void AppTest::clickRow(int gridRow)
{
    QTableView* grid = main().StringGrid1;
    const QModelIndex index = grid->model()->index(gridRow - 1, 1);
    ASSERT_TRUE(index.isValid());
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

QStringList AppTest::goodsColumn(int column) const
{
    QStringList out;
    const GridTextModel& model = *main().goodsModel;
    for (int r = 1; r < model.gridRowCount(); ++r)
        out << model.cell(r, column);
    return out;
}

void click(QWidget& window, const char* buttonName)
{
    auto* button = window.findChild<QAbstractButton*>(QLatin1String(buttonName));
    ASSERT_NE(button, nullptr) << "no button " << buttonName;
    button->click();
}

void type(QWidget& widget, const QString& text)
{
    // QTest's key clicks know Latin-1 only; the user types Cyrillic too.
    for (const QChar c : text) {
        const int key = c.unicode() < 0x80 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &release);
    }
}

void pressEnter(QWidget& widget)
{
    QTest::keyClick(&widget, Qt::Key_Return);
}

void typeGoods(GoodsFields& f, const GoodsItem& item)
{
    for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit6, f.Edit7, f.Edit3, f.Edit4, f.Edit5})
        e->clear();
    f.ComboBox1->clearEditText();
    type(*f.Edit1, item.Name);
    type(*f.Edit2, item.Showcase);
    type(*f.Edit6, item.Qty);
    type(*f.ComboBox1->lineEdit(), item.Supplier);
    type(*f.Edit7, item.MinStock);
    type(*f.Edit3, item.PurchasePrice);
    type(*f.Edit4, item.WholesalePrice);
    type(*f.Edit5, item.RetailPrice);
}
