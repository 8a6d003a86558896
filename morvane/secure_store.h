#pragma once
// Secrets by key (the session's "token" and "expire"). The real store sits on
// the platform keyring; values are read from it once and then served from
// memory, and every write goes through to it.

#include <QString>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "morvane/core/errors.h"

namespace morvane {

// A write or removal that the keyring refused.
class SecureStoreException : public Exception {
public:
    using Exception::Exception;
};

class SecureStore {
public:
    virtual ~SecureStore() = default;
    // The value, or absent. Never throws: an entry that cannot be read or
    // decrypted is deleted and reads as absent.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // An absent value removes the key. Throws SecureStoreException.
    virtual QCoro::Task<void> write(QString key, std::optional<QString> value) = 0;
    // Throws SecureStoreException; removing a missing key succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// QtKeychain: the Secret Service on Linux, the per-user data protection on
// Windows. No insecure fallback.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Lumivo"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, std::optional<QString> value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString service_;
    std::map<QString, std::optional<QString>> cache_;
};

// In memory, for tests: can be made to fail, and counts its calls.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, std::optional<QString> value) override;
    QCoro::Task<void> remove(QString key) override;

    std::map<QString, QString> values;
    bool failWrites = false;
    bool failReads = false;  // reads then give absent, as a damaged entry does
    int reads = 0;
    int writes = 0;
};

}  // namespace morvane
