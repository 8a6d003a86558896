/*
 * Keeps secrets by key in the platform keyring through QtKeychain jobs, with an in-memory double
 * behind the same interface for tests. The keychain store's read, write and remove each build one
 * job and hand it to run, which starts it and resumes the coroutine once finished has fired.
 * Results go into a per-object cache that read consults first, so a key is read from the keyring
 * once and then answered from memory, until a failed write or removal drops its entry. The memory
 * store keeps plain values plus flags and counters that tests set and inspect.
 */
#include "morvane/secure_store.h"

#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

#include "morvane/service_log.h"

Q_LOGGING_CATEGORY(lcSecureStore, "lumivo.securestore")

namespace morvane {

namespace {

// Runs a keychain job to its end. The job is not auto-deleted: the queued
// resumption of the coroutine would otherwise find it gone.
template <class J>
QCoro::Task<std::pair<QKeychain::Error, QString>> run(J* job) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // Releases the job on every exit from the coroutine, exceptions included, deferred through
    // deleteLater.
    std::unique_ptr<J, void (*)(J*)> owned(job, [](J* j) { j->deleteLater(); });
    // Set when finished fires inside start(); awaiting the signal after that would wait for an
    // emission that has already happened.
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&done] { done = true; });
    job->start();
    if (!done) co_await qCoro(job, &QKeychain::Job::finished);
    co_return std::pair{job->error(), job->errorString()};
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    // Copied: QCoro's co_return moves from an lvalue, which would empty the
    // cache entry.
    if (auto it = cache_.find(key); it != cache_.end()) {
        std::optional<QString> cached = it->second;
        co_return cached;
    }
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    QString value;
    // Connected before run adds its own slot, so textData is taken while the job is alive; value
    // stays empty on any error.
    QObject::connect(job, &QKeychain::Job::finished, job, [&value, job] {
        if (job->error() == QKeychain::NoError) value = job->textData();
    });
    const auto [error, message] = co_await run(job);
    if (error == QKeychain::NoError) {
        cache_[key] = value;
        co_return value;
    }
    if (error != QKeychain::EntryNotFound) {
        // Unreadable: drop it so the next start does not trip on it again.
        qCWarning(lcSecureStore) << "entry" << key << "unreadable, deleted:" << message;
        auto* del = new QKeychain::DeletePasswordJob(service_);
        del->setKey(key);
        // The deletion's own result is not checked; read answers absent either way.
        co_await run(del);
    }
    // Absent is cached as well, for a missing entry and a deleted unreadable one alike, so later
    // reads on this object no longer ask the keyring.
    cache_[key] = std::nullopt;
    co_return std::nullopt;
}

QCoro::Task<void> KeychainSecureStore::write(QString key, std::optional<QString> value) {
    if (!value) {
        co_await remove(key);
        co_return;
    }
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(*value);
    const auto [error, message] = co_await run(job);
    if (error != QKeychain::NoError) {
        // Erased rather than kept, since the keyring's content is now unknown; the next read asks
        // it again.
        cache_.erase(key);
        throw SecureStoreException("secure store write failed: " + message.toStdString());
    }
    // Caches what was just written, so a read right after needs no keyring job.
    cache_[key] = std::move(value);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    const auto [error, message] = co_await run(job);
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
        cache_.erase(key);
        throw SecureStoreException("secure store removal failed: " + message.toStdString());
    }
    cache_[key] = std::nullopt;
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    ++reads;
    // The call is counted in reads before it fails.
    if (failReads) co_return std::nullopt;
    auto it = values.find(key);
    if (it == values.end()) co_return std::nullopt;
    std::optional<QString> value = it->second;  // co_return would move it out
    co_return value;
}

QCoro::Task<void> MemorySecureStore::write(QString key, std::optional<QString> value) {
    ++writes;
    if (failWrites) throw SecureStoreException("secure store write failed");
    if (value)
        values[key] = *value;
    else
        values.erase(key);
    co_return;
}

// Goes through write, so a removal also counts in writes and throws while failWrites is set.
QCoro::Task<void> MemorySecureStore::remove(QString key) { co_await write(std::move(key), std::nullopt); }

}  // namespace morvane
