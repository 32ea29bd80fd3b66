/*
 * Filters what the user enters into a line edit, event by event. Plain keys and input method
 * commits that need no change go on to the field; pastes, drops and altered keys are consumed and
 * end in insertFiltered, which inserts what is left of the text at the cursor. The filter is a
 * child of its field, so the reference it holds lasts as long as it does.
 */
#include "common/key_filters.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace {

// True for an empty text, as arrow keys give, and for control characters alone, such as Backspace
// (0x08) or Delete (0x7f).
bool isEditingKey(const QString& keyText)
{
    for (const QChar c : keyText) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            return false;
    }
    return true;
}

} // namespace

KeyFilter::KeyFilter(QLineEdit& field, Kind kind) : QObject(&field), m_field(field), m_kind(kind)
{
    field.installEventFilter(this);
}

KeyFilter* KeyFilter::install(QLineEdit& field, Kind kind)
{
    return new KeyFilter(field, kind);
}

QChar KeyFilter::filtered(Kind kind, QChar c)
{
    // Replaced before the test below, which for Price knows only the comma.
    if (kind == Price && c == u'.')
        c = u',';
    const bool digit = c >= u'0' && c <= u'9';
    const bool sign = c == u'-' || (kind == Count ? c == u'.' : c == u',');
    return digit || sign ? c : QChar();
}

// Dropped characters leave no gap: for Price, "1 234.50 r" becomes "1234,50".
QString KeyFilter::filtered(Kind kind, const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const QChar f = filtered(kind, c); !f.isNull())
            out.append(f);
    }
    return out;
}

void KeyFilter::insertFiltered(const QString& text)
{
    // QLineEdit::insert works on a read-only field too, so the check has to be here.
    if (m_field.isReadOnly())
        return;
    const QString f = filtered(m_kind, text);
    // Inserting an empty text would still delete the selected text.
    if (!f.isEmpty())
        m_field.insert(f);
}

void KeyFilter::showContextMenu(const QPoint& globalPos)
{
    QMenu* menu = m_field.createStandardContextMenu();
    if (!menu)
        return;
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's "Paste" inserts through the filter like every other way in. Older Qt names none of
    // the menu's actions: its text then starts with QLineEdit's own (translated) "Paste".
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().startsWith(pasteText))
            continue;
        // Otherwise the field's own paste would run as well, unfiltered.
        disconnect(action, &QAction::triggered, &m_field, nullptr);
        connect(action, &QAction::triggered, this,
                [this] { insertFiltered(QGuiApplication::clipboard()->text()); });
    }
    menu->popup(globalPos);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tested before isEditingKey: Ctrl+V carries the control character 0x16, which would pass
        // as an editing key and paste unfiltered.
        if (key->matches(QKeySequence::Paste)) {
            insertFiltered(QGuiApplication::clipboard()->text());
            return true;
        }
        const QString text = key->text();
        if (isEditingKey(text))
            return false;
        const QString f = filtered(m_kind, text);
        // An unchanged text is left to the field's own handling. For Price, "." differs from ","
        // and is inserted here instead; "a" becomes empty, so the key is swallowed.
        if (f == text)
            return false;
        insertFiltered(f);
        return true;
    }
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString commit = input->commitString();
        // The commit text is rewritten inside the event, which then goes on to the field.
        if (!commit.isEmpty())
            input->setCommitString(filtered(m_kind, commit), input->replacementStart(),
                                   input->replacementLength());
        return false;
    }
    case QEvent::ContextMenu:
        showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        // Without this the insertion would replace the selected text.
        m_field.deselect();
        insertFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText())
            return false;
        // The text goes in where it was dropped, not where the cursor stood.
        m_field.setCursorPosition(m_field.cursorPositionAt(drop->position().toPoint()));
        insertFiltered(drop->mimeData()->text());
        // Reported as a copy so that the source of a move keeps its text, of which the filter may
        // have dropped a part.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}
