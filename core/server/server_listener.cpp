/*
 * Gathers the changes announced by other tills into one pending change and hands it to the
 * listener. A notification passes through heard into m_pending, and a zero-delay timer then runs
 * check from the event loop. The one-second timer runs check too, which renews a lost subscription
 * and retries a delivery that had to wait.
 */
#include "server/server_listener.h"

#include "server/server_notify.h"

#include <QSqlDriver>
#include <QThread>
#include <QVariant>

namespace {

// The libpq connection under the driver: a new one after the store reconnected.
const void* connectionOf(const QSqlDatabase& db)
{
    // The handle's variant holds the connection pointer itself, so constData is a pointer to that
    // pointer.
    const QVariant handle = db.driver()->handle();
    return handle.isValid() ? *static_cast<const void* const*>(handle.constData()) : nullptr;
}

void merge(Storage::Change& into, const Storage::Change& change)
{
    into.allGoods = into.allGoods || change.allGoods;
    into.goods.insert(into.goods.end(), change.goods.begin(), change.goods.end());
    if (into.allGoods)
        into.goods.clear();
    into.tree = into.tree || change.tree;
    into.journal = into.journal || change.journal;
    into.barcodes = into.barcodes || change.barcodes;
}

} // namespace

ServerListener::ServerListener(const QSqlDatabase& db, Listener listener)
    : m_db(db), m_listener(std::move(listener))
{
    QObject::connect(
        m_db.driver(), &QSqlDriver::notification, &m_timer,
        [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
            // PostgreSQL also notifies the session that sent the word; those come as SelfSource
            // and are dropped.
            if (name == servernotify::Channel && source == QSqlDriver::OtherSource)
                heard(payload.toString());
        });
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { check(); });
    m_timer.start(1000);
    listen();
}

void ServerListener::setListener(Listener listener)
{
    m_listener = std::move(listener);
    if (m_anyPending)
        QTimer::singleShot(0, &m_timer, [this] { check(); });
}

void ServerListener::listen()
{
    if (!m_db.isOpen())
        return;
    const void* connection = connectionOf(m_db);
    // The address alone is not enough, since a new connection can be allocated where the old one
    // was.
    if (connection == m_listening &&
        m_db.driver()->subscribedToNotifications().contains(servernotify::Channel))
        return;
    if (!m_db.driver()->subscribeToNotification(servernotify::Channel))
        return;
    // Null on the first subscription, when there is no earlier listening to make up for.
    if (m_listening)
        heard(servernotify::payload({{}, true, true, true, true}));
    m_listening = connection;
}

void ServerListener::heard(const QString& payload)
{
    merge(m_pending, servernotify::change(payload));
    m_anyPending = true;
    QTimer::singleShot(0, &m_timer, [this] { check(); });
}

void ServerListener::check()
{
    listen();
    // Inside a modal window's loop a command may be waiting for its answer.
    if (!m_anyPending || !m_listener || QThread::currentThread()->loopLevel() > 1)
        return;
    // Emptied before the call, so that whatever is heard while the listener runs is kept for the
    // next check.
    const Storage::Change change = std::exchange(m_pending, {});
    m_anyPending = false;
    m_listener(change);
}
