/*
 * Builds the main window, reads its data at start and ties its controls to the command methods.
 * The constructor makes controls and menus, connects them, then lets FormCreate read the category
 * tree, begin reading the goods and start the clock. What is shown comes from the AppState reached
 * through m_ctx; its storage reads and writes the files, and failures are told through m_ctx.ui.
 * OpenList and SaveList share two flags: one keeps a damaged tree file from being overwritten
 * without a copy, the other keeps one failure from being reported twice.
 */
#include "app/main_window.h"

#include "backup/backup_copy.h"
#include "catalog/goods_list_model.h"
#include "common/category_tree.h"
#include "common/click_label.h"
#include "common/grid_command_texts.h"
#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "import/import_texts.h"
#include "reports/reorder_window_texts.h"
#include "reports/sales_chart_texts.h"
#include "settings/settings_file.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/clock.h"
#include "store/numbers.h"
#include "till/till_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

namespace {

using windowparts::label;

QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry, const char* name)
{
    return windowparts::button(parent, text, geometry, name, windowparts::EnterPresses::Nothing);
}

// The pixel sizes are those the window was drawn for; where this system's font runs wider, a text would be
// clipped, so the font shrinks until every text it must show fits.
void fitFont(QWidget* widget, int pixelSize, const QStringList& texts, int width)
{
    // Bold and italic come from the widget's present font, so they must be set before this call.
    // The size starts again from pixelSize each time, so a font shrunk for a long text grows back
    // for a short one.
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    const auto widest = [&] {
        const QFontMetrics metrics(font);
        int w = 0;
        for (const QString& t : texts)
            w = std::max(w, metrics.horizontalAdvance(t));
        return w;
    };
    // With a width of 130, a text measuring 140 at 27 pixels, 134 at 26 and 129 at 25 ends at 25.
    // At 8 pixels the loop stops even if the text is still too wide, so a caller may have to limit
    // the widget itself.
    while (font.pixelSize() > 8 && widest() > width)
        font.setPixelSize(font.pixelSize() - 1);
    widget->setFont(font);
}

// The largest size of the price; showPrice goes down from it when the text needs more room.
constexpr int PriceFontPixels = 21;

} // namespace

TForm1::TForm1(Context& context) : QMainWindow(nullptr), m_ctx(context)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Skladix"));
    // With CustomizeWindowHint the title bar has only the parts named here. The maximize button is
    // left out because the window has a fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The order matters: buildMenus adds actions to the grid made here, and connectHandlers needs
    // the controls and actions of both.
    buildControls();
    buildMenus();
    // The client area with the menu bar above it, and no resizing.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1()
{
    // The storage is reached through the context and is not the window's own, so the watcher is
    // replaced by an empty one before the window goes.
    m_ctx.state.storage().watchChanges({});
    // Once m_self is gone, goodsLoaded is no longer called, so the cursor that beginOpen set has
    // to be taken back here.
    if (m_busyReading)
        QApplication::restoreOverrideCursor();
}

void TForm1::buildControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(870, 582);
    setCentralWidget(client);

    TreeView1 = new QTreeWidget(client);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(8, 8, 161, 433);
    categorytree::setUp(*TreeView1);
    TreeView1->setAccessibleName(categorytree::AccessibleName);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area gets its mouse events on the viewport, so a filter on the tree itself would
    // not see the release that eventFilter waits for. Key presses go to the focused widget, hence
    // the filters on StringGrid1 and Edit1 themselves.
    TreeView1->viewport()->installEventFilter(this);

    BitBtn1 = button(client, QStringLiteral("Добавить категорию"), {8, 456, 161, 25}, "BitBtn1");
    BitBtn2 = button(client, QStringLiteral("Добавить подкатегорию"), {8, 488, 161, 25}, "BitBtn2");
    BitBtn6 = button(client, QStringLiteral("Удалить категорию"), {16, 520, 137, 25}, "BitBtn6");

    // Owned by the window: a Qt view does not take ownership of the model it is given.
    goodsModel = new GoodsListModel(this);
    StringGrid1 = new StringGridView(client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(176, 8, 553, 473);
    StringGrid1->setModel(goodsModel);
    setUpGrid(*StringGrid1, {43, 228, 66, 64, 122});
    StringGrid1->setAccessibleName(QStringLiteral("Товары"));
    StringGrid1->installEventFilter(this);
    // The heading is put together when it is asked for, so it names the category current at that
    // moment and not the one at start-up.
    gridcommands::install(*StringGrid1, m_ctx, [this] {
        return gridcommands::Heading{
            QStringLiteral("Товары"), {gridtexts::CategoryLine + u' ' + m_ctx.state.CurrentCategory}, {}};
    });

    Label6 = label(client, QStringLiteral("Поиск"), {192, 520}, "Label6");
    Edit1 = new QLineEdit(client);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(232, 512, 361, 21);
    Label6->setBuddy(Edit1);
    Edit1->installEventFilter(this);

    Label3 = label(client, QStringLiteral("Цена"), {280, 544}, "Label3");
    Label2 = label(client, QString(), {344, 544}, "Label2");
    QFont priceFont = Label2->font();
    priceFont.setPixelSize(PriceFontPixels);
    priceFont.setBold(true);
    priceFont.setItalic(true);
    Label2->setFont(priceFont);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    // The width stays 0 until showPrice sets it to fit a text; the height of 28 is kept from here
    // on.
    Label2->setGeometry(344, 544 - 4, 0, 28);
    // The price type and "Все цены" stand 32 pixels further right than drawn, so that the widest price
    // of six characters with " грн." fits before "Тип цены".
    Label4 = label(client, QStringLiteral("Тип цены"), {496, 548}, "Label4");
    ComboBox1 = new QComboBox(client);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(568, 544, 73, 21);
    // The order is part of the meaning: PriceType returns the index in this list, and
    // RetailPriceType is used as such an index.
    ComboBox1->addItems({QStringLiteral("Розница"), QStringLiteral("Опт"), QStringLiteral("Закупка")});
    Label4->setBuddy(ComboBox1);
    BitBtn8 = button(client, QStringLiteral("Все цены"), {652, 544, 75, 25}, "BitBtn8");

    Label1 = new ClickLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont timeFont = Label1->font();
    timeFont.setBold(true);
    Label1->setFont(timeFont);
    // Fitted after the font is made bold, since bold digits can be wider and would be measured too
    // narrow otherwise.
    fitFont(Label1, 27, {QStringLiteral("00:00:00")}, 130);
    Label1->setGeometry(736, 40, 134, 32);
    Label1->setCursor(Qt::PointingHandCursor);
    Label5 = new QLabel(client);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont dateFont = Label5->font();
    dateFont.setPixelSize(19);
    Label5->setFont(dateFont);
    Label5->setGeometry(736, 72, 130, 24);

    BitBtn4 = button(client, QStringLiteral("Новый товар"), {736, 176, 129, 32}, "BitBtn4");
    BitBtn5 = button(client, QStringLiteral("Редактировать"), {736, 208, 129, 33}, "BitBtn5");
    BitBtn3 = button(client, QStringLiteral("Продать"), {736, 264, 129, 33}, "BitBtn3");
    BitBtn7 = button(client, QStringLiteral("Продать по чеку"), {736, 296, 129, 33}, "BitBtn7");
    BitBtn9 = button(client, QStringLiteral("Удалить"), {736, 352, 129, 25}, "BitBtn9");
    QStringList rightTexts;
    for (QPushButton* b : {BitBtn4, BitBtn5, BitBtn3, BitBtn7, BitBtn9})
        rightTexts << b->text();
    // Each button is fitted against the texts of all five, so they end at the same size instead of
    // each having its own. The 129 pixels of width less 8 leave 121 for the text.
    for (QPushButton* b : {BitBtn4, BitBtn5, BitBtn3, BitBtn7, BitBtn9}) {
        QFont f = b->font();
        f.setBold(true);
        f.setItalic(true);
        b->setFont(f);
        fitFont(b, 16, rightTexts, 129 - 8);
    }
    BitBtn7->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Only set up here; FormCreate starts it after showing the time once itself.
    Timer1->setInterval(1000);
}

void TForm1::buildMenus()
{
    // The menu owns the action. The object name is what tests look it up by, so renaming one
    // breaks them.
    auto action = [this](QMenu* menu, const QString& text, const char* name, bool enabled = true) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        return a;
    };
    QMenu* reports = menuBar()->addMenu(QStringLiteral("Отчеты"));
    N5 = action(reports, QStringLiteral("Отчет по продаже"), "N5");
    N6 = action(reports, QStringLiteral("Отчет по остаткам на складе"), "N6");
    action(reports, QStringLiteral("Отчет по зарплате"), "N7", false);
    action(reports, QStringLiteral("Рейтинг товаров"), "N8", false);
    action(reports, QStringLiteral("Чеки"), "N9", false);
    reports->addSeparator();
    N19 = action(reports, reordertexts::Menu, "N19");
    N20 = action(reports, charttexts::Menu, "N20");
    reports->addSeparator();
    MovementsAction = action(reports, QStringLiteral("Движение товара"), "MovementsAction");

    QMenu* main = menuBar()->addMenu(QStringLiteral("Главное меню"));
    QMenu* backup = main->addMenu(QStringLiteral("Резервная копия базы"));
    N12 = action(backup, QStringLiteral("Создать резервную копию базы"), "N12");
    N13 = action(backup, QStringLiteral("Восстановить из резервной копии"), "N13");
    N17 = action(main, QStringLiteral("Настройки"), "N17");
    main->addSeparator();
    N4 = action(main, QStringLiteral("Выход"), "N4");
    main->addSeparator();
    N21 = action(main, tilltexts::Menu, "N21");
    main->addSeparator();
    ReceivingAction = action(main, QStringLiteral("Приход товара"), "ReceivingAction");
    ReturnAction = action(main, QStringLiteral("Возврат"), "ReturnAction");
    StockTakingAction = action(main, QStringLiteral("Инвентаризация"), "StockTakingAction");
    main->addSeparator();
    barcodesAction = action(main, QStringLiteral("Штрихкоды…"), "barcodesAction");
    labelsAction = action(main, QStringLiteral("Ценники…"), "labelsAction");
    shopDetails = action(main, QStringLiteral("Реквизиты магазина…"), "shopDetails");
    // The grid gets the very same action objects as the menu, so one connection and one enabled
    // state serve both places. The separator belongs to the grid alone and sets them off from the
    // entries put there before.
    auto* gridSeparator = new QAction(StringGrid1);
    gridSeparator->setSeparator(true);
    StringGrid1->addActions({gridSeparator, barcodesAction, labelsAction});
    main->addSeparator();
    ImportAction = action(main, importtexts::Menu, "ImportAction");

    QMenu* about = menuBar()->addMenu(QStringLiteral("О программе"));
    action(about, QStringLiteral("Справка"), "N15", false);
    N10 = action(about, QStringLiteral("О программе"), "N10");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N18 = action(PopupMenu1, QStringLiteral("Переименовать"), "N18");
}

template <typename F> void TForm1::run(F&& handler)
{
    // A failure ends only the handler: what it did before the throw stays done, and the caller
    // goes on after run(). The context menu of the tree relies on this and still opens.
    guarded(m_ctx.ui, std::forward<F>(handler));
}

void TForm1::connectHandlers()
{
    // The handlers take no parameters, so what a signal carries is not passed on; a handler reads
    // the controls or the state instead.
    const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connectGuarded(this, m_ctx.ui, sender, signal, handler);
    };
    on(BitBtn1, &QPushButton::clicked, &TForm1::BitBtn1Click);
    on(BitBtn2, &QPushButton::clicked, &TForm1::BitBtn2Click);
    on(BitBtn6, &QPushButton::clicked, &TForm1::BitBtn6Click);
    on(BitBtn4, &QPushButton::clicked, &TForm1::BitBtn4Click);
    on(BitBtn5, &QPushButton::clicked, &TForm1::BitBtn5Click);
    on(BitBtn3, &QPushButton::clicked, &TForm1::BitBtn3Click);
    on(BitBtn7, &QPushButton::clicked, &TForm1::BitBtn7Click);
    on(BitBtn9, &QPushButton::clicked, &TForm1::BitBtn9Click);
    on(BitBtn8, &QPushButton::clicked, &TForm1::BitBtn8Click);
    on(N18, &QAction::triggered, &TForm1::N18Click);
    on(N5, &QAction::triggered, &TForm1::N5Click);
    on(N6, &QAction::triggered, &TForm1::N6Click);
    on(N19, &QAction::triggered, &TForm1::N19Click);
    on(N20, &QAction::triggered, &TForm1::N20Click);
    on(MovementsAction, &QAction::triggered, &TForm1::MovementsClick);
    on(ReturnAction, &QAction::triggered, &TForm1::ReturnClick);
    on(ImportAction, &QAction::triggered, &TForm1::ImportClick);
    on(ReceivingAction, &QAction::triggered, &TForm1::ReceivingClick);
    on(StockTakingAction, &QAction::triggered, &TForm1::StockTakingClick);
    on(N12, &QAction::triggered, &TForm1::N12Click);
    on(N13, &QAction::triggered, &TForm1::N13Click);
    on(N17, &QAction::triggered, &TForm1::N17Click);
    on(shopDetails, &QAction::triggered, &TForm1::shopDetailsClick);
    on(N4, &QAction::triggered, &TForm1::N4Click);
    on(N10, &QAction::triggered, &TForm1::N10Click);
    on(N21, &QAction::triggered, &TForm1::N21Click);
    on(barcodesAction, &QAction::triggered, &TForm1::barcodesClick);
    on(labelsAction, &QAction::triggered, &TForm1::labelsClick);
    on(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
    on(Label1, &ClickLabel::clicked, &TForm1::Label1Click);
    on(Edit1, &QLineEdit::textChanged, &TForm1::Edit1Change);
    // activated comes only from the user's choice, so setting the index in code, as FormCreate
    // does, does not run the handler.
    on(ComboBox1, &QComboBox::activated, &TForm1::ComboBox1Change);
    // Unlike a click, this signal also comes when code changes the current node, for example by
    // setCurrentItem in the context menu below.
    on(TreeView1, &QTreeWidget::currentItemChanged, &TForm1::TreeView1Change);
    on(StringGrid1, &StringGridView::doubleClickedAnywhere, &TForm1::StringGrid1DblClick);
    on(StringGrid1, &StringGridView::rowChosen, &TForm1::StringGrid1Click);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* node = TreeView1->itemAt(pos);
        // A right-click on the empty part of the tree opens no menu and leaves the choice as it
        // is.
        if (!node)
            return;
        // A right-click first chooses the node as a left click would, so that the list and the
        // menu speak of the same category.
        run([&] {
            TreeView1->setCurrentItem(node);
            TreeView1Click();
        });
        // Set before the menu opens: popup() returns at once, and N18Click runs later, when an
        // entry is chosen.
        setPopupNode(node);
        // The position is given in viewport coordinates, as itemAt expects too; mapping it from
        // the tree itself would shift the menu by the frame.
        PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(pos));
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == StringGrid1 || watched == Edit1)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // press from the grid or the search box; other keys go on to them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run([&] { Edit1KeyPress(key); });
            return true;
        }
    }
    // A click on the node already current gives no currentItemChanged, so the release is watched
    // as well. The tree has made the node current on the press, and the event is still passed on.
    if (event->type() == QEvent::MouseButtonRelease && watched == TreeView1->viewport())
        run([&] { TreeView1Click(); });
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Hidden before the base class handles the close, so that no dialog of this window stays
    // visible after it. hide() sends no close event, so a dialog cannot hold the program open by
    // refusing.
    for (QWidget* window : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        window->hide();
    QMainWindow::closeEvent(event);
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The goods orders are begun once the window shows: their copy of the table is no part of the start.
    QTimer::singleShot(0, this, [this] {
        // Each paint queues this again, so prepare is called repeatedly, with the table and count
        // of that moment. It runs straight from the event loop, outside the guarded connections,
        // and therefore needs run() of its own.
        run([this] { m_ctx.state.goodsOrder.prepare(m_ctx.state.GoodsTable, m_ctx.state.GoodsCount); });
    });
}

void TForm1::FormCreate()
{
    AppState& s = m_ctx.state;
    s.Currency = settingsfile::readCurrency(s.dataDir);
    s.GoodsCount = 1;
    s.Receipt.clear();
    BitBtn5->setEnabled(false);
    BitBtn3->setEnabled(false);
    BitBtn9->setEnabled(false);
    // Must come before OpenList, which enables this button once the tree file has been read whole.
    BitBtn4->setEnabled(false);
    s.clearGoods();
    s.SaleRows.reset();
    ComboBox1->setCurrentIndex(RetailPriceType);
    // An exception these throw (out of memory) is shown, and the program starts with what was read.
    run([this] {
        // One guard covers the three steps: if OpenList throws, neither beginOpen nor Load is
        // called.
        OpenList();
        beginOpen();
        Load();
    });
    // The clock shows the time from the start, so that no command ever sees empty clock texts.
    Timer1Timer();
    Timer1->start();
}

int TForm1::PriceType() const
{
    return ComboBox1->currentIndex();
}

QString TForm1::selectedRowCodeText() const
{
    // The row is the one kept in the state, not the current index of the grid.
    return goodsModel->cell(m_ctx.state.SelectedRow, 0);
}

qint32 TForm1::selectedRowCode() const
{
    return numbers::toWhole(selectedRowCodeText());
}

QString TForm1::dateText() const
{
    // Read from the label, so commands use the date and time the user sees, as of the last tick.
    // SaveList names the folder of a damaged tree's copy by these two texts, so the labels must be
    // filled first.
    return Label5->text();
}

QString TForm1::timeText() const
{
    return Label1->text();
}

void TForm1::Open()
{
    // A failure is told but does not stop the method: the barcodes are read in either case.
    if (!m_ctx.state.storage().loadGoods(m_ctx.state))
        m_ctx.ui.message(QStringLiteral("Ошибка при загрузке базы"));
    // The barcodes name goods by code, so they are read with the goods, at start-up and after a restore.
    if (const auto problem = m_ctx.state.storage().loadBarcodes())
        m_ctx.ui.message(*problem);
}

void TForm1::beginOpen()
{
    AppState& s = m_ctx.state;
    // The answer may come once the window shows, from whatever first uses the goods; a window gone by
    // then hears nothing.
    const std::weak_ptr<TForm1*> self = m_self;
    // The callback holds a weak pointer to m_self, not the window. m_self is the only owner, so
    // lock() gives nothing once the window is destroyed.
    s.storage().beginLoadingGoods(s, [self](bool read) {
        if (const auto window = self.lock())
            (*window)->goodsLoaded(read);
    });
    // Asked after the call, because the answer may already have come inside it. Then goodsLoaded
    // found m_busyReading false and left the cursor alone, and none must be set now, as nothing
    // would take it back.
    if (s.goodsRead.pending()) {
        m_busyReading = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (const auto problem = s.storage().loadBarcodes())
        m_ctx.ui.message(*problem);
}

void TForm1::goodsLoaded(bool read)
{
    // Override cursors are stacked, so exactly the one set by beginOpen is taken off. Clearing the
    // flag in the same step keeps the destructor from taking off another. It is done before the
    // message, which would otherwise appear under the busy cursor.
    if (std::exchange(m_busyReading, false))
        QApplication::restoreOverrideCursor();
    if (!read)
        m_ctx.ui.message(QStringLiteral("Ошибка при загрузке базы"));
}

void TForm1::Save()
{
    // The failure is shown but not returned, so a caller cannot tell from this method whether the
    // goods were written.
    if (!m_ctx.state.storage().appendGoods(m_ctx.state))
        m_ctx.ui.message(QStringLiteral("Ошибка при сохранении файла"));
}

void TForm1::OpenList()
{
    AppState& s = m_ctx.state;
    // Taken and cleared at once, so a failed SaveList silences only the next read; a later one
    // reports again.
    const bool reported = std::exchange(m_treeFileReported, false);
    const Storage::TreeRead read = s.storage().readTree();
    const auto& result = read.read;
    // Nodes from a file read only in part are shown too. With no result at all, the state and the
    // tree control keep what they had.
    if (result) {
        s.Categories = result->nodes;
        // Cut before the tree is filled, so the state and the control hold the same names.
        categoryfile::cutToCategoryNames(s.Categories);
        categorytree::fill(*TreeView1, s.Categories);
    }
    if (result && result->complete) {
        s.treeFileUnread = false;
        BitBtn4->setEnabled(true);
        return;
    }
    // A missing file is no error: nothing is said, and treeFileUnread is left alone because there
    // is no content to protect.
    if (read.missing)
        return;
    // Like an unloadable goods file, a tree file not read whole is reported and never written over.
    s.treeFileUnread = true;
    if (reported)
        return;
    // Nesting beyond MaxLevels gets its own text; other failures, including no result, are told as
    // damaged or partly read.
    m_ctx.ui.message(result && result->tooDeep
                         ? QStringLiteral("Ошибка при загрузке списка категорий: в файле List.db "
                                          "вложенность категорий больше %1 уровней")
                               .arg(categoryfile::MaxLevels)
                         : QStringLiteral("Ошибка при загрузке списка категорий: файл List.db "
                                          "повреждён или не прочитан полностью"));
}

bool TForm1::SaveList()
{
    AppState& s = m_ctx.state;
    // Cleared first, so that after a successful save the next OpenList reports its problems again.
    m_treeFileReported = false;
    // The file holds something that could not be read, and saving would destroy it. It is copied
    // aside first, and if that fails nothing is written and the old file stays.
    if (s.treeFileUnread) {
        const auto copy = s.storage().keepUnreadTree(backup::folderName(dateText(), timeText()));
        if (!copy) {
            m_treeFileReported = true;
            m_ctx.ui.message(QStringLiteral("Список категорий не сохранён: не удалось сохранить копию "
                                            "повреждённого файла List.db"));
            return false;
        }
        // Cleared as soon as the copy exists, even if the write below fails: the next save then
        // makes no second copy.
        s.treeFileUnread = false;
        m_ctx.ui.message(QStringLiteral("Повреждённый файл списка категорий сохранён как ") +
                         QDir::toNativeSeparators(*copy));
    }
    // Reported, not passed on: the command that changed the tree goes on, so that the tree shown is
    // read back from what the file holds.
    if (s.storage().saveTree(s.Categories))
        return true;
    // Set on failure so that the OpenList following in the same command does not report the file a
    // second time.
    m_treeFileReported = true;
    m_ctx.ui.error(
        QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1").arg(categoryfile::FileName));
    return false;
}

void TForm1::showPrice(const QString& text)
{
    Label2->setText(text);
    // As wide as its text; a text too wide for the room before "Тип цены" gets a smaller font.
    const int room = Label4->x() - 8 - Label2->x();
    // Label4 stands at 496 and this label at 344, so the room is 496 - 8 - 344 = 144 pixels.
    fitFont(Label2, PriceFontPixels, {text}, room);
    // sizeHint depends on the font, so it is asked after fitting. A text too wide even at the
    // smallest size is cut at the room's edge instead of running over Label4.
    Label2->resize(std::min(Label2->sizeHint().width(), room), Label2->height());
}

void TForm1::Timer1Timer()
{
    // Read once for both labels, so that at midnight the new date cannot stand beside the old
    // time.
    const QDateTime now = m_ctx.clock.now();
    // The leading :: picks the free functions; the members of the same name, which take no
    // argument, would hide them here.
    Label1->setText(::timeText(now));
    Label5->setText(::dateText(now));
}

void TForm1::Label1Click()
{
    m_ctx.ui.openUrl(QUrl(QStringLiteral("mailto:") + m_ctx.supportMail));
}

void TForm1::N4Click()
{
    // Goes through closeEvent, so the dialogs are hidden just as with the title bar's close
    // button.
    close();
}
