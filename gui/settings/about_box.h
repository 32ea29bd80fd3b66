#pragma once

#include "common/context.h"

#include <QDialog>

class ClickLabel;
class QFrame;
class QLabel;
class QPushButton;

// About box: the product's name, version, description and a link to its web page.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    TAboutBox(Context& context, QWidget* parent);

    // Asks the shell to open the web page; what comes of it is not looked at.
    void Label1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Label2;     // description
    ClickLabel* Label1; // the web page
    QPushButton* OKButton;

    Context& m_ctx;
};
