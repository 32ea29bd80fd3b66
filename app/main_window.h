#pragma once

#include "common/context.h"
#include "store/storage.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <memory>

class ClickLabel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class GoodsListModel;
class StringGridView;
class Windows;

// The main window: category tree, goods list, clock, the command buttons and the main menu.
// Its commands are grouped by subsystem, one file of app/ each (main_window_sales.cpp ...).
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(Context& context);
    // The other windows, which the main window opens and links; set once they all exist.
    void setWindows(Windows& windows) { m_windows = &windows; }
    ~TForm1() override;

    int PriceType() const;
    // The code cell of the row SelectedRow, and that text as a whole number (the error box when it is none).
    QString selectedRowCodeText() const;
    qint32 selectedRowCode() const;
    QString dateText() const; // the clock's texts, as the commands use them
    // Sets the price text; the label takes the width of its text.
    void showPrice(const QString& text);
    QString timeText() const;

    // Goods file and tree file, with the messages the main window shows for them.
    void Open();
    void Save();
    // Open at start-up: the goods may still be decoded while the window shows, the busy cursor over it.
    void beginOpen();
    void OpenList();
    bool SaveList(); // true when List.db was written

    // Goods list.
    void Load();
    void change();
    void TreeView1Change();
    void TreeView1Click();
    // CurrentCategory was set elsewhere: the tree selects its node (this one when it bears its text, else
    // the first that does) and the list shows its goods from the first row. With no such node none is
    // current.
    void showCurrentCategory(qsizetype node);
    void StringGrid1Click();
    void StringGrid1DblClick();
    void Edit1KeyPress(int key); // the key handler of the grid and the search box
    void Edit1Change();
    void ComboBox1Change();

    // Catalog commands.
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn6Click();
    void N18Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn9Click();
    void BitBtn8Click();
    // The catalog dialogs tell the main window what they changed.
    void connectCatalog(const Windows& windows);
    // The node for which the pop-up menu was opened, as a right-click on it does; "Переименовать" acts
    // on it while it is still in the tree.
    void setPopupNode(const QTreeWidgetItem* node);

    // Sales.
    void BitBtn3Click();
    void BitBtn7Click();
    // Shows "Продать по чеку" while a receipt waits for more goods, hides it when there is none to go back
    // to.
    void offerSellByReceipt(bool offered);
    // The till "Касса", beside the main window.
    void N21Click();

    // Reports.
    void N5Click();
    void N6Click();
    void N19Click();
    void N20Click();

    // Backup and restore.
    void N12Click();
    void N13Click();

    // Settings and about.
    void N17Click();
    void shopDetailsClick();
    void N10Click();

    // Stock movements.
    void MovementsClick();
    void ReturnClick();
    void ReceivingClick();
    void StockTakingClick();
    // A receiving document started from the goods a supplier is to reorder.
    void receiveFromReorder(const QString& supplier);

    // Goods from a spreadsheet.
    void ImportClick();

    // Main window itself.
    void Timer1Timer();
    void Label1Click();
    void N4Click();

    // Barcodes and price labels, for the goods chosen in the list.
    void barcodesClick();
    void labelsClick();

    // Changes other tills make in a shared store: the state reads them anew as they come, and the
    // tree and the goods list show them, keeping the current category and row.
    void watchStore();
    void showChanges(const Storage::Change& change);
    // The price line again, when another till changed the goods it shows.
    void showChangedPrice(const Storage::Change& change);

signals:
    // Goods changed at another till are in the state now.
    void goodsChangedElsewhere();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing the main window ends the program, also while a receipt is open beside it.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Controls, named as in the rest of the program; tests find them by these object names.
    QTreeWidget* TreeView1;
    QPushButton* BitBtn1; // "Добавить категорию"
    QPushButton* BitBtn2; // "Добавить подкатегорию"
    QPushButton* BitBtn6; // "Удалить категорию"
    StringGridView* StringGrid1;
    GoodsListModel* goodsModel;
    QLabel* Label6;
    QLineEdit* Edit1;
    QLabel* Label3;
    QLabel* Label2; // price text
    QLabel* Label4;
    QComboBox* ComboBox1; // PriceType
    QPushButton* BitBtn8; // "Все цены"
    ClickLabel* Label1;   // time text
    QLabel* Label5;       // date text
    QPushButton* BitBtn4; // "Новый товар"
    QPushButton* BitBtn5; // "Редактировать"
    QPushButton* BitBtn3; // "Продать"
    QPushButton* BitBtn7; // "Продать по чеку"
    QPushButton* BitBtn9; // "Удалить"
    QTimer* Timer1;
    QMenu* PopupMenu1;
    QAction* N18;             // "Переименовать"
    QAction* N5;              // "Отчет по продаже"
    QAction* N6;              // "Отчет по остаткам на складе"
    QAction* N19;             // reorder list, after the specified report entries
    QAction* N20;             // sales chart
    QAction* MovementsAction; // "Движение товара", after the reports' last separator
    QAction* N12;             // "Создать резервную копию базы"
    QAction* N13;             // "Восстановить из резервной копии"
    QAction* N17;             // "Настройки"
    QAction* N4;              // "Выход"
    QAction* N10;             // "О программе"
    // Entries after the specified ones of "Главное меню".
    QAction* N21;               // the till
    QAction* ReceivingAction;   // "Приход товара"
    QAction* ReturnAction;      // "Возврат"
    QAction* StockTakingAction; // "Инвентаризация"
    QAction* barcodesAction;    // "Штрихкоды…", also in the goods list's context menu
    QAction* labelsAction;      // "Ценники…", the same
    QAction* shopDetails;       // "Реквизиты магазина…"
    QAction* ImportAction;      // "Импорт товаров…", after a separator at the main menu's end

    void FormCreate();
    // A category newly shown: its first row is current, the row the commands act on, with its price.
    void showFromFirstRow();
    // Selects the node of CurrentCategory, the one at `preferred` first; false when the tree has none.
    bool selectCurrentNode(qsizetype preferred);
    // What the main window shows anew after a catalog dialog.
    void categoryAdded();
    void subcategoryAdded();
    void categoryRenamed();
    void goodsEdited();
    void buildControls();
    void buildMenus();
    void connectHandlers();
    // Runs a handler; an exception it throws is shown in the standard error box.
    template <typename F> void run(F&& handler);

    Context& m_ctx;
    Windows* m_windows = nullptr;
    // Invalid once the tree is refilled, so a node removed meanwhile is never reached.
    QPersistentModelIndex m_popupNode;
    // SaveList has told the user that the tree file was not written: the read that follows in the
    // same command says nothing more about that file.
    bool m_treeFileReported = false;
    // The busy cursor is shown while the goods are read after the window shows.
    bool m_busyReading = false;
    void goodsLoaded(bool read);
    // Lets the answer of a read that ends after the window is gone find no window.
    std::shared_ptr<TForm1*> m_self = std::make_shared<TForm1*>(this);
};
