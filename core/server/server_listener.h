#pragma once

#include "store/storage.h"

#include <QSqlDatabase>
#include <QTimer>
#include <functional>

// Listens on a store's connection for the changes other tills announce, and hands them on from the
// event loop's top level: a change that comes while a modal window runs its own loop waits for it to
// close, so that no command is midway when the table is read anew.
//
// A connection the store opened anew (after it was lost) listens again within a second, and then
// every listener hears of a change to everything, since what was announced meanwhile is lost.
class ServerListener
{
public:
    using Listener = std::function<void(const Storage::Change&)>;

    // Without a listener, what is heard is kept for the one given later.
    ServerListener(const QSqlDatabase& db, Listener listener);
    void setListener(Listener listener);
    ServerListener(const ServerListener&) = delete;
    ServerListener& operator=(const ServerListener&) = delete;

private:
    void check();
    void heard(const QString& payload);
    void listen();

    QSqlDatabase m_db;
    Listener m_listener;
    QTimer m_timer;
    const void* m_listening = nullptr; // the libpq connection listened on
    Storage::Change m_pending;
    bool m_anyPending = false;
};
