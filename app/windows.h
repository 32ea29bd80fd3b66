#pragma once

#include "common/context.h"

#include <memory>

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TAboutBox;
class TForm12;
class TForm13;
class TForm14;
class ReorderWindow;
class SalesChartWindow;
class TillWindow;
class SaleFlow;
class MovementReportWindow;
class ReturnDialog;
class ImportWindow;
class ReceivingWindow;
class StockTakingWindow;

// Every window of the program, created once at start-up in a fixed order, the main window first.
// The other windows are owned by the main window and live as long as it does.
//
// Each window keeps the name it is known by, and the code reaches it by its role:
//
// | Window           | Role                  | Caption                  | Accessor          |
// |------------------|-----------------------|--------------------------|-------------------|
// | TForm1           | main window           | "Skladix"                | mainWindow()      |
// | TForm2           | category add          | "Категория"              | categoryAdd()     |
// | TForm3           | subcategory add       | "Подкатегория"           | subcategoryAdd()  |
// | TForm4           | new goods             | "Новый товар"            | goodsEntry()      |
// | TForm5           | sale preparation      | "Подготовка к продаже"   | salePreparation() |
// | TForm6           | receipt               | "Чек"                    | receipt()         |
// | TForm7           | goods editing         | "Редактирование"         | goodsEdit()       |
// | TForm8           | sales report          | "Отчет. Продажа"         | salesReport()     |
// | TForm9           | category rename       | "Перименовать"           | categoryRename()  |
// | TForm10          | price list            | "Цены"                   | priceList()       |
// | TAboutBox        | about box             | "About"                  | aboutBox()        |
// | TForm12          | stock report          | "Отчеты. Остаток товара" | stockReport()     |
// | TForm13          | receipts, never shown | "Чеки"                   | receipts()        |
// | TForm14          | currency setting      | "Настойки"               | currency()        |
// | ReorderWindow    | goods to reorder      | (its own title)          | reorder()         |
// | SalesChartWindow | sales chart           | (its own title)          | salesChart()      |
// | TillWindow       | till                  | "Касса"                  | till()            |
// | MovementReportWindow | movement report   | "Движение товара"        | movements()       |
// | ReturnDialog     | return of goods sold  | "Возврат"                | returns()         |
// | ImportWindow     | goods from a CSV file | "Импорт товаров"         | goodsImport()     |
// | ReceivingWindow  | receiving document    | "Приход товара"          | receiving()       |
// | StockTakingWindow | stock taking         | "Инвентаризация"         | stockTaking()     |
//
// The registry also owns the sale flow, which links the sale preparation, the receipt and the main window.
class Windows
{
public:
    explicit Windows(Context& context);
    ~Windows();

    TForm1& mainWindow() const { return *m_form1; }
    TForm2& categoryAdd() const { return *m_form2; }
    TForm3& subcategoryAdd() const { return *m_form3; }
    TForm4& goodsEntry() const { return *m_form4; }
    TForm5& salePreparation() const { return *m_form5; }
    TForm6& receipt() const { return *m_form6; }
    TForm7& goodsEdit() const { return *m_form7; }
    TForm8& salesReport() const { return *m_form8; }
    TForm9& categoryRename() const { return *m_form9; }
    TForm10& priceList() const { return *m_form10; }
    TAboutBox& aboutBox() const { return *m_aboutBox; }
    TForm12& stockReport() const { return *m_form12; }
    TForm13& receipts() const { return *m_form13; }
    TForm14& currency() const { return *m_form14; }
    ReorderWindow& reorder() const { return *m_reorder; }
    SalesChartWindow& salesChart() const { return *m_salesChart; }
    TillWindow& till() const { return *m_till; }
    MovementReportWindow& movements() const { return *m_movements; }
    ReturnDialog& returns() const { return *m_returns; }
    ImportWindow& goodsImport() const { return *m_import; }
    ReceivingWindow& receiving() const { return *m_receiving; }
    StockTakingWindow& stockTaking() const { return *m_stockTaking; }

    // The same windows by their given names.
    TForm1& form1() const { return mainWindow(); }
    TForm2& form2() const { return categoryAdd(); }
    TForm3& form3() const { return subcategoryAdd(); }
    TForm4& form4() const { return goodsEntry(); }
    TForm5& form5() const { return salePreparation(); }
    TForm6& form6() const { return receipt(); }
    TForm7& form7() const { return goodsEdit(); }
    TForm8& form8() const { return salesReport(); }
    TForm9& form9() const { return categoryRename(); }
    TForm10& form10() const { return priceList(); }
    TForm12& form12() const { return stockReport(); }
    TForm13& form13() const { return receipts(); }
    TForm14& form14() const { return currency(); }

private:
    std::unique_ptr<TForm1> m_form1;
    TForm2* m_form2;
    TForm3* m_form3;
    TForm4* m_form4;
    TForm5* m_form5;
    TForm6* m_form6;
    TForm7* m_form7;
    TForm8* m_form8;
    TForm9* m_form9;
    TForm10* m_form10;
    TAboutBox* m_aboutBox;
    TForm12* m_form12;
    TForm13* m_form13;
    TForm14* m_form14;
    ReorderWindow* m_reorder;
    SalesChartWindow* m_salesChart;
    SaleFlow* m_saleFlow;
    TillWindow* m_till;
    MovementReportWindow* m_movements;
    ReturnDialog* m_returns;
    ImportWindow* m_import;
    ReceivingWindow* m_receiving;
    StockTakingWindow* m_stockTaking;
};
