#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// What a test is told when a window has no control of the name and kind it asked for. It ends the test
// (gtest reports it) and not the test program.
class NoSuchChild : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace childsearch {

// The objects of a window with this name, not looking into the other windows it owns.
QObjectList named(const QObject& window, const QString& name);
// Why no single child of this kind was found: what was found and every named child of the window.
std::string missing(const QObject& window, const char* name, const char* kind, const QObjectList& found);

} // namespace childsearch

// The control of a window with this object name, as the window names it ("BitBtn1", "Edit2", ...).
// None, more than one, or one of another kind fails the test with the list of the window's named
// children and ends it.
template <typename T> T& child(const QObject& window, const char* name)
{
    const QObjectList found = childsearch::named(window, QLatin1String(name));
    if (found.size() == 1)
        if (T* typed = dynamic_cast<T*>(found.front()))
            return *typed;
    const std::string why = childsearch::missing(window, name, T::staticMetaObject.className(), found);
    ADD_FAILURE() << why;
    throw NoSuchChild(why);
}
