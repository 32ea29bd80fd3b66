#pragma once

#include "app/interaction.h"
#include "store/error.h"

#include <exception>
#include <new>

// Runs a command; a failure it passes on ends it there and is shown in the standard error box.
// Every handler of a window goes through this, so no exception reaches the event loop.
template <typename Command>
void guarded(Interaction& ui, Command&& command)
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
