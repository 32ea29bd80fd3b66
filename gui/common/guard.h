#pragma once

#include "common/interaction.h"
#include "store/error.h"

#include <QObject>

#include <exception>
#include <new>

// Runs a command; an exception it throws ends it there and is shown in the standard error box.
// Every handler of a window goes through this, so no exception reaches the event loop.
template <typename Command> void guarded(Interaction& ui, Command&& command)
{
    try {
        command();
    } catch (const SkladixError& e) {
        ui.error(e.text());
    } catch (const std::bad_alloc&) {
        ui.error(QStringLiteral("Недостаточно памяти"));
    } catch (const std::exception& e) {
        ui.error(QString::fromUtf8(e.what()));
    }
}

// Connects a signal to a handler of a window; the handler runs guarded, so an exception it throws ends
// it and is shown in the error box.
template <typename Window, typename Sender, typename Signal>
void connectGuarded(Window* window, Interaction& ui, Sender* sender, Signal signal, void (Window::*handler)())
{
    QObject::connect(sender, signal, window,
                     [window, &ui, handler] { guarded(ui, [&] { (window->*handler)(); }); });
}

// Connects a radio button to a handler that runs, guarded, only when the button is switched on.
template <typename Window, typename Button>
void connectGuardedWhenChecked(Window* window, Interaction& ui, Button* button, void (Window::*handler)())
{
    QObject::connect(button, &Button::toggled, window, [window, &ui, handler](bool checked) {
        if (checked)
            guarded(ui, [&] { (window->*handler)(); });
    });
}
