/*
 * Typed preferences kept in one JSON object file. PreferencesStore loads the file once in its
 * constructor, answers every read from its map, and rewrites the whole file through persist after
 * each set or remove. PreferenceUtils keeps the single open store in a function-local static that
 * init fills or replaces; its getters and setters reach it through store(), which throws
 * StateError before init. Typed reads go through typed, which turns a value of another kind into
 * absent with a warning.
 */
#include "morvane/sharedpreferences_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "morvane/core/errors.h"
#include "morvane/core/json.h"
#include "morvane/service_log.h"

Q_LOGGING_CATEGORY(lcPreferences, "lumivo.preferences")

namespace morvane {

namespace {
// Function-local static, so the holder is built on first use; assigning to it destroys the store
// held before.
std::unique_ptr<PreferencesStore>& openStore() {
    static std::unique_ptr<PreferencesStore> s;
    return s;
}

// Index order follows Value's alternatives: 0 is QString, 1 bool, 2 int64_t.
const char* kindName(const PreferencesStore::Value& v) {
    switch (v.index()) {
        case 0: return "a text";
        case 1: return "a boolean";
        default: return "an integer";
    }
}
}  // namespace

PreferencesStore::PreferencesStore(QString filePath) : path_(std::move(filePath)) {
    QFile file(path_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPreferences) << "preferences file cannot be read; starting empty";
        return;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty()) {
        qCWarning(lcPreferences) << "preferences file is empty; starting empty";
        return;
    }
    // Parsed without exceptions: invalid JSON comes back as a discarded value, handled just below.
    const Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        qCWarning(lcPreferences) << "preferences file is damaged; starting empty";
        return;
    }
    for (const auto& [key, v] : j.items()) {
        const QString k = QString::fromStdString(key);
        // Each JSON kind maps to one Value alternative. An unsigned number above INT64_MAX, e.g.
        // 9223372036854775808, does not fit int64_t and is dropped, as are floats, nulls, arrays
        // and objects.
        if (v.is_string())
            values_[k] = QString::fromStdString(v.get<std::string>());
        else if (v.is_boolean())
            values_[k] = v.get<bool>();
        else if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX))
            values_[k] = v.get<int64_t>();
        else
            qCWarning(lcPreferences) << "preference" << k << "has an unsupported kind; dropped";
    }
}

std::optional<PreferencesStore::Value> PreferencesStore::value(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

template <class T>
static std::optional<T> typed(const std::optional<PreferencesStore::Value>& v, const QString& key,
                              const char* wanted) {
    if (!v) return std::nullopt;
    // get_if gives null when the variant holds another alternative, e.g. a boolean read through
    // text().
    if (auto* p = std::get_if<T>(&*v)) return *p;
    qCWarning(lcPreferences) << "preference" << key << "holds" << kindName(*v) << "where" << wanted
                             << "is expected; read as absent";
    return std::nullopt;
}

std::optional<QString> PreferencesStore::text(const QString& key) const {
    return typed<QString>(value(key), key, "a text");
}
std::optional<bool> PreferencesStore::flag(const QString& key) const {
    return typed<bool>(value(key), key, "a boolean");
}
std::optional<int64_t> PreferencesStore::integer(const QString& key) const {
    return typed<int64_t>(value(key), key, "an integer");
}

bool PreferencesStore::set(const QString& key, Value value) {
    values_[key] = std::move(value);
    return persist();
}

bool PreferencesStore::remove(const QString& key) {
    values_.erase(key);
    return persist();
}

// Serialises the whole map on every call, not only the changed key, so after a success the file
// matches memory.
bool PreferencesStore::persist() {
    Json j = Json::object();
    for (const auto& [k, v] : values_) {
        std::visit(
            [&](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                // QString goes through std::string; bool and int64_t are assigned directly, so
                // they come back as booleans and integers when the constructor reloads the file.
                if constexpr (std::is_same_v<X, QString>)
                    j[k.toStdString()] = x.toStdString();
                else
                    j[k.toStdString()] = x;
            },
            v);
    }
    // Creates the data folder on first run; its result is not checked, and a folder that is still
    // missing makes open below fail.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // QSaveFile writes a temporary file and renames it over the old one.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcPreferences) << "preferences not written:" << file.errorString();
        return false;
    }
    const std::string text = j.dump(2);
    file.write(text.data(), static_cast<qint64>(text.size()));
    // The old file is replaced only when commit succeeds, so a failed write leaves the previous
    // preferences on disk.
    if (!file.commit()) {
        qCDebug(lcPreferences) << "preferences not written:" << file.errorString();
        return false;
    }
    return true;
}

QString PreferenceUtils::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.json");
}

namespace {
// Already-finished task: the store is opened synchronously before this task is created.
QCoro::Task<PreferencesStore*> readyStore(PreferencesStore* s) { co_return s; }
}  // namespace

QCoro::Task<PreferencesStore*> PreferenceUtils::init() { return readyStore(init(defaultFilePath())); }

PreferencesStore* PreferenceUtils::init(const QString& filePath) {
    // Replacing the holder destroys any store opened before, so pointers from an earlier init or
    // prefs call must not be used afterwards.
    openStore() = std::make_unique<PreferencesStore>(filePath);
    return openStore().get();
}

PreferencesStore* PreferenceUtils::prefs() { return openStore().get(); }

PreferencesStore& PreferenceUtils::store() {
    if (!openStore()) throw StateError("preferences used before PreferenceUtils::init");
    return *openStore();
}

QString PreferenceUtils::getString(const QString& key) { return store().text(key).value_or(QString()); }
// A non-boolean value also reads as false, since flag() turns it into absent.
bool PreferenceUtils::getBool(const QString& key) { return store().flag(key).value_or(false); }
std::optional<bool> PreferenceUtils::getBoolOrNull(const QString& key) { return store().flag(key); }
// A value of another kind also reads as 1, since integer() turns it into absent.
int64_t PreferenceUtils::getInt(const QString& key) { return store().integer(key).value_or(1); }
std::optional<int64_t> PreferenceUtils::getIntOrNull(const QString& key) { return store().integer(key); }

namespace {
QCoro::Task<bool> ready(bool written) { co_return written; }
}  // namespace

// The write happens before the task is handed out, so a dropped task loses
// nothing and a read right after sees the value.
QCoro::Task<bool> PreferenceUtils::setString(const QString& key, const QString& value) {
    return ready(store().set(key, value));
}
QCoro::Task<bool> PreferenceUtils::setBool(const QString& key, bool value) {
    return ready(store().set(key, value));
}
QCoro::Task<bool> PreferenceUtils::setInt(const QString& key, int64_t value) {
    return ready(store().set(key, value));
}
QCoro::Task<bool> PreferenceUtils::remove(const QString& key) { return ready(store().remove(key)); }

}  // namespace morvane
