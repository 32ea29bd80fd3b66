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

// Every window of the program, created once at start-up in a fixed order, the main window first.
// The other windows are owned by the main window and live as long as it does.
class Windows
{
public:
    explicit Windows(Context& context);
    ~Windows();

    TForm1& form1() const { return *m_form1; }
    TForm2& form2() const { return *m_form2; }
    TForm3& form3() const { return *m_form3; }
    TForm4& form4() const { return *m_form4; }
    TForm5& form5() const { return *m_form5; }
    TForm6& form6() const { return *m_form6; }
    TForm7& form7() const { return *m_form7; }
    TForm8& form8() const { return *m_form8; }
    TForm9& form9() const { return *m_form9; }
    TForm10& form10() const { return *m_form10; }
    TAboutBox& aboutBox() const { return *m_aboutBox; }
    TForm12& form12() const { return *m_form12; }
    TForm13& form13() const { return *m_form13; }
    TForm14& form14() const { return *m_form14; }
    ReorderWindow& reorder() const { return *m_reorder; }
    SalesChartWindow& salesChart() const { return *m_salesChart; }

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
};
