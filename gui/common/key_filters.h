#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The key filters of the quantity and price fields. A filter looks at every character that enters
// its field from the user, typed or pasted (keyboard shortcut, context menu, middle click, drop,
// input method): it maps the character, then keeps or drops it. Editing keys (Backspace, Enter,
// Delete, arrows, Tab, Escape, shortcuts) pass unchanged. Texts the program sets with setText are
// left alone, so a stored text is shown as it is.
//
//   KeyFilter::install(*edit, KeyFilter::Price);  // the field owns the filter
//
// Count: digits, "-" and "." pass. Price: "." becomes ",", then digits, "," and "-" pass.
class KeyFilter : public QObject
{
    Q_OBJECT
public:
    enum Kind { Count, Price };

    // Installs a filter of this kind on the field, owned by it.
    static KeyFilter* install(QLineEdit& field, Kind kind);

    // The character as the filter lets it through, or nothing (QChar()) when it is dropped.
    static QChar filtered(Kind kind, QChar c);
    // A typed or pasted text as it enters the field: every character filtered.
    static QString filtered(Kind kind, const QString& text);

    Kind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFilter(QLineEdit& field, Kind kind);
    void insertFiltered(const QString& text);
    void showContextMenu(const QPoint& globalPos);

    QLineEdit& m_field;
    Kind m_kind;
};
