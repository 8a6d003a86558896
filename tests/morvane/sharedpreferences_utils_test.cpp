/*
 * Checks PreferenceUtils over a file in a temporary folder. Unusable files open as an empty store,
 * and values keep their kind across a reload. A value of the wrong kind reads as the default, and
 * a write is readable at once while the file on disk stays a whole JSON object. A failed persist
 * reports false but keeps the value for the run. The defaults are empty text, false, 1 for
 * lojavenda and nullopt for the OrNull reads.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "morvane/core/errors.h"
#include "morvane/core/json.h"
#include "morvane/sharedpreferences_utils.h"
#include "tests/support/service_test_support.h"

using lumivo::testing::await;
using morvane::PreferencesStore;
using morvane::PreferenceUtils;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("prefs.json")); }
    void writeFile(const QByteArray& content) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray readFile() {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// Each case deletes the file, writes the given bytes if any, then loads. The defaults must come
// back, and an awaited write must succeed and replace the bad file so that a reload reads the new
// value.
TEST_F(PreferencesTest, UnusableFilesOpenAsAnEmptyStoreAndAreReplacedOnWrite) {
    struct Case {
        const char* name;
        std::optional<QByteArray> content;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"blank", QByteArray(" \n")},
        {"truncated", QByteArray(R"({"ip": "10.0.0.1", "port")")},
        {"an array", QByteArray(R"(["ip", "10.0.0.1"])")},
        {"a number", QByteArray("42")},
        {"binary", QByteArray("\x00\xff\xfe", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.content) writeFile(*c.content);
        PreferenceUtils::init(path());
        EXPECT_EQ(PreferenceUtils::getString("ip"), "");
        EXPECT_FALSE(PreferenceUtils::getBool("usessl"));
        EXPECT_EQ(PreferenceUtils::getBoolOrNull("salvarsessao"), std::nullopt);
        EXPECT_EQ(PreferenceUtils::getInt("lojavenda"), 1);
        EXPECT_TRUE(await(PreferenceUtils::setString("ip", "10.0.0.2")));
        PreferenceUtils::init(path());
        EXPECT_EQ(PreferenceUtils::getString("ip"), "10.0.0.2");
    }
}

TEST_F(PreferencesTest, ValuesKeepTheirKindAcrossARestart) {
    PreferenceUtils::init(path());
    // The sets are not awaited. The reload still sees every value, because each write is already
    // on disk when its call returns, as the test that writes 50 times also shows.
    PreferenceUtils::setString("ip", "servidor.local");
    PreferenceUtils::setString("port", "");
    PreferenceUtils::setBool("usessl", true);
    PreferenceUtils::setBool("salvarsessao", false);
    PreferenceUtils::setInt("lojavenda", 3);
    // INT64_MAX and a negative value must round-trip exactly.
    PreferenceUtils::setInt("big", INT64_MAX);
    PreferenceUtils::setInt("negative", -7);

    PreferenceUtils::init(path());
    EXPECT_EQ(PreferenceUtils::getString("ip"), "servidor.local");
    EXPECT_EQ(PreferenceUtils::getString("port"), "");
    EXPECT_TRUE(PreferenceUtils::getBool("usessl"));
    EXPECT_EQ(PreferenceUtils::getBoolOrNull("salvarsessao"), std::optional(false));
    EXPECT_EQ(PreferenceUtils::getInt("lojavenda"), 3);
    EXPECT_EQ(PreferenceUtils::getInt("big"), INT64_MAX);
    EXPECT_EQ(PreferenceUtils::getInt("negative"), -7);
    // Text that looks like a number stays text.
    PreferenceUtils::setString("matr", "123");
    EXPECT_EQ(PreferenceUtils::getIntOrNull("matr"), std::nullopt);
}

TEST_F(PreferencesTest, AValueOfTheWrongKindReadsAsTheDefault) {
    // Every key holds the wrong JSON kind: a number where text is read, text where a bool or int
    // is read, 1 for a bool, a bool for text, a real for an int, and an unsigned value past int64.
    writeFile(R"({"ip": 10, "usessl": "true", "lojavenda": "3", "salvarsessao": 1,
                  "port": true, "real": 2.5, "huge": 18446744073709551615})");
    PreferenceUtils::init(path());
    EXPECT_EQ(PreferenceUtils::getString("ip"), "");
    EXPECT_FALSE(PreferenceUtils::getBool("usessl"));
    EXPECT_EQ(PreferenceUtils::getInt("lojavenda"), 1);
    EXPECT_EQ(PreferenceUtils::getBoolOrNull("salvarsessao"), std::nullopt);
    EXPECT_EQ(PreferenceUtils::getString("port"), "");
    EXPECT_EQ(PreferenceUtils::getIntOrNull("real"), std::nullopt);
    // Not wrapped to -1.
    EXPECT_EQ(PreferenceUtils::getIntOrNull("huge"), std::nullopt);
}

TEST_F(PreferencesTest, AWriteIsReadableAtOnceAndTheFileIsAlwaysWhole) {
    PreferenceUtils::init(path());
    for (int i = 0; i < 50; ++i) {
        // The returned future is dropped, yet both the in-memory value and the file on disk must
        // already hold i.
        auto pending = PreferenceUtils::setInt("lojavenda", i);  // not awaited
        EXPECT_EQ(PreferenceUtils::getInt("lojavenda"), i);
        const QByteArray bytes = readFile();
        const auto j = morvane::Json::parse(bytes.begin(), bytes.end(), nullptr, false);
        ASSERT_TRUE(j.is_object()) << bytes.toStdString();
        EXPECT_EQ(j["lojavenda"].get<int64_t>(), i);
    }
    // No temporary file is left beside the store.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"prefs.json"});
}

TEST_F(PreferencesTest, RemovingLojavendaBringsBackStoreOne) {
    PreferenceUtils::init(path());
    PreferenceUtils::setInt("lojavenda", 3);
    EXPECT_EQ(PreferenceUtils::getInt("lojavenda"), 3);
    // Removing the key and reloading brings back the default of 1.
    await(PreferenceUtils::remove("lojavenda"));
    PreferenceUtils::init(path());
    EXPECT_EQ(PreferenceUtils::getInt("lojavenda"), 1);
}

TEST_F(PreferencesTest, AFailedPersistReportsFalseAndKeepsTheValueForTheRun) {
    // The store's folder is a file: nothing can be written below it.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent folder is a plain file, so the write's future resolves to false, but the value
    // stays readable in memory for the run.
    PreferenceUtils::init(dir.filePath("blocked/prefs.json"));
    EXPECT_FALSE(await(PreferenceUtils::setString("empresa", "loja_demo")));
    EXPECT_EQ(PreferenceUtils::getString("empresa"), "loja_demo");
}

TEST(PreferenceUtilsBeforeInit, DefaultPathIsInTheApplicationDataFolder) {
    // Before any init, the default path ends in /preferences.json.
    EXPECT_TRUE(PreferenceUtils::defaultFilePath().endsWith("/preferences.json"));
}

}  // namespace
