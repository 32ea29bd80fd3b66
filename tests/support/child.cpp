/*
 * Searches a window's object tree by name and words the failure when the search does not give one
 * fitting object. Both jobs walk the tree through collect(), so the names listed in a failure are
 * the ones the search could have found.
 */
#include "support/child.h"

#include <QDialog>
#include <QStringList>

#include <functional>

namespace {

// Depth first, in creation order; the dialogs a window owns are windows of their own.
void collect(const QObject& parent, const std::function<void(QObject&)>& visit)
{
    for (QObject* o : parent.children()) {
        // Skips the dialog with everything below it, so a name such as "Edit1" used in both
        // windows is not counted twice.
        if (qobject_cast<QDialog*>(o))
            continue;
        visit(*o);
        collect(*o, visit);
    }
}

} // namespace

namespace childsearch {

QObjectList named(const QObject& window, const QString& name)
{
    // All matches are returned, so that the caller can tell a missing name from an ambiguous one.
    QObjectList found;
    collect(window, [&](QObject& o) {
        if (o.objectName() == name)
            found.append(&o);
    });
    return found;
}

std::string missing(const QObject& window, const char* name, const char* kind, const QObjectList& found)
{
    QStringList names;
    collect(window, [&](QObject& o) {
        if (!o.objectName().isEmpty())
            names << o.objectName() + u' ' + QLatin1String(o.metaObject()->className());
    });
    QString why = window.objectName() + u':';
    // Exactly one match can get here only when its type was wrong, which is the last case.
    if (found.isEmpty())
        why += QStringLiteral(" no child named ");
    else if (found.size() > 1)
        why += QStringLiteral(" %1 children named ").arg(found.size());
    else
        why += QStringLiteral(" the child is a %1, not a ")
                   .arg(QLatin1String(found.front()->metaObject()->className())) +
               QLatin1String(kind) + QStringLiteral(", named ");
    why += QLatin1String(name) + QStringLiteral("; its named children: ") + names.join(QStringLiteral(", "));
    return why.toStdString();
}

} // namespace childsearch
