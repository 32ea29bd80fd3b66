#pragma once

#include <QDialog>
#include <QImage>

class Interaction;
class PrintedPages;
class QLabel;
class QPushButton;
class QToolButton;

// The page on show, fitted into the view; drawn only when shown, and kept until the page or the size
// changes.
class PageView : public QWidget
{
    Q_OBJECT
public:
    PageView(PrintedPages& pages, QWidget* parent = nullptr);
    void showPage(int page);
    int page() const { return m_page; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PrintedPages& m_pages;
    int m_page = 0;
    QImage m_image;
    int m_imagePage = -1;
};

// The preview of a printed document, a page at a time, with "Печать…" to print it.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    PrintPreviewDialog(PrintedPages& pages, Interaction& ui, QWidget* parent = nullptr);

    int currentPage() const;
    void showPage(int page);
    // Asks for the printer and prints every page, with a progress that can stop it; closes the
    // preview once printed.
    void print();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showPageNumber();

    PrintedPages& m_pages;
    Interaction& m_ui;
    PageView* m_view;
    QLabel* m_pageLabel;
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
    QPushButton* m_print;
    QPushButton* m_close;
};
