#pragma once

#include "common/context.h"
#include "import/csv_table.h"
#include "import/import_plan.h"
#include "import/import_settings.h"

#include <QByteArray>
#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The import of goods from a CSV file: how to read it, a preview of its first rows, which column
// feeds which goods field, and the rows that cannot be taken, before anything is written.
class ImportWindow : public QDialog
{
    Q_OBJECT
public:
    ImportWindow(Context& context, QWidget* parent);

    // Before each showing: the file read, its encoding and separator guessed, the choices of the
    // last import put back. False when the file cannot be read (the message is shown).
    bool prepareOpening(const QString& path);

    static constexpr int PreviewRows = 10;

signals:
    // Goods were updated or added; the goods list shows them.
    void goodsImported();

private:
    QLabel* FileLabel;
    QComboBox* EncodingBox;
    QComboBox* SeparatorBox;
    QCheckBox* HeaderBox;
    QTableWidget* PreviewGrid;
    std::array<QComboBox*, importsettings::FieldCount> ColumnBoxes{};
    QRadioButton* ByCodeButton;
    QRadioButton* ByBarcodeButton;
    QComboBox* CategoryBox;
    QTableWidget* RefusedGrid;
    QPushButton* CheckButton;
    QPushButton* ImportButton;
    QPushButton* CloseButton;

    void reparse();
    void fillColumns();
    importsettings::Settings chosen() const;
    // The rows refused listed; the plan when there are none.
    std::optional<goodsimport::Plan> checked();
    void CheckClick();
    void ImportClick();

    Context& m_ctx;
    QByteArray m_bytes;
    csvtable::Rows m_rows;
    importsettings::Settings m_settings;
};
