#pragma once
// The kiosk's typed preferences: one JSON file per user in the application
// data folder, loaded once, every write applied in memory at once and then
// persisted atomically (temporary file, then rename).

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <qcoro/qcorotask.h>

namespace morvane {

class PreferencesStore {
public:
    using Value = std::variant<QString, bool, int64_t>;

    // Loads `filePath`. A missing, empty or damaged file (or one that is not
    // a single JSON object) opens as an empty store; damage is logged as a
    // warning. Values of a kind the store does not hold are dropped.
    explicit PreferencesStore(QString filePath);

    const QString& filePath() const { return path_; }

    // The value stored under `key`, whatever its kind.
    std::optional<Value> value(const QString& key) const;
    // Typed reads; a value of another kind reads as absent and logs a warning.
    std::optional<QString> text(const QString& key) const;
    std::optional<bool> flag(const QString& key) const;
    std::optional<int64_t> integer(const QString& key) const;

    // Memory first, then the whole set is written to disk. False (and a
    // debug-log line) when the file could not be written; the value stays in
    // memory for the run.
    bool set(const QString& key, Value value);
    bool remove(const QString& key);

private:
    bool persist();
    QString path_;
    std::map<QString, Value> values_;
};

// Static typed access to the one preferences store of the run.
class PreferenceUtils {
public:
    // Opens the store in the user's application data folder and holds it.
    static QCoro::Task<PreferencesStore*> init();
    // Opens the store at `filePath` and holds it (replacing any open store).
    static PreferencesStore* init(const QString& filePath);
    // The open store; null before init.
    static PreferencesStore* prefs();
    // Where init() puts the store.
    static QString defaultFilePath();

    // Reads answer from memory. Calling them before init is a programming
    // error (StateError).
    static QString getString(const QString& key);               // "" when absent
    static bool getBool(const QString& key);                    // false when absent
    static std::optional<bool> getBoolOrNull(const QString& key);
    static int64_t getInt(const QString& key);                  // 1 when absent
    // The raw integer: absent stays absent (no default of 1).
    static std::optional<int64_t> getIntOrNull(const QString& key);

    // The new value is readable at once; the task gives whether the file was
    // written. Callers may drop the task.
    static QCoro::Task<bool> setString(const QString& key, const QString& value);
    static QCoro::Task<bool> setBool(const QString& key, bool value);
    static QCoro::Task<bool> setInt(const QString& key, int64_t value);
    static QCoro::Task<bool> remove(const QString& key);

private:
    static PreferencesStore& store();
};

}  // namespace morvane
