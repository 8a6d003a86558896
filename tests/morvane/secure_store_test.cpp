#include <gtest/gtest.h>

#include <QUuid>

#include "morvane/secure_store.h"
#include "tests/support/service_test_support.h"

using lumivo::testing::await;
using morvane::KeychainSecureStore;

namespace {

// Runs against the Secret Service of the test session (scripts/test.sh
// starts a private bus with an unlocked throw-away keyring).
class KeychainTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no session bus: run through scripts/test.sh";
    }
    // A service name of its own, so runs never see each other's entries.
    const QString service = "lumivo-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(KeychainTest, ValuesSurviveANewStoreAndAbsentRemoves) {
    {
        KeychainSecureStore store(service);
        EXPECT_EQ(await(store.read("token")), std::nullopt);
        await(store.write("token", QString("abc.def")));
        await(store.write("expire", QString("2030-01-01T00:00:00")));
        EXPECT_EQ(await(store.read("token")), QString("abc.def"));
    }
    KeychainSecureStore reopened(service);
    EXPECT_EQ(await(reopened.read("token")), QString("abc.def"));
    EXPECT_EQ(await(reopened.read("expire")), QString("2030-01-01T00:00:00"));
    await(reopened.write("token", std::nullopt));
    await(reopened.remove("expire"));
    await(reopened.remove("never-there"));  // not an error

    KeychainSecureStore third(service);
    EXPECT_EQ(await(third.read("token")), std::nullopt);
    EXPECT_EQ(await(third.read("expire")), std::nullopt);
}

TEST_F(KeychainTest, ReadsAreServedFromMemoryAfterTheFirst) {
    KeychainSecureStore a(service), b(service);
    await(a.write("token", QString("one")));
    EXPECT_EQ(await(b.read("token")), QString("one"));
    // Repeated reads keep the value (a read must not consume it).
    EXPECT_EQ(await(b.read("token")), QString("one"));
    await(a.write("token", QString("two")));
    // b holds what it read; its own writes go through.
    EXPECT_EQ(await(b.read("token")), QString("one"));
    await(b.write("token", QString("three")));
    KeychainSecureStore c(service);
    EXPECT_EQ(await(c.read("token")), QString("three"));
    await(c.remove("token"));
}

TEST(MemorySecureStore, ReadsDoNotConsumeAndFailuresAreReported) {
    morvane::MemorySecureStore store;
    await(store.write("token", QString("t")));
    EXPECT_EQ(await(store.read("token")), QString("t"));
    EXPECT_EQ(await(store.read("token")), QString("t"));
    store.failWrites = true;
    EXPECT_THROW(await(store.write("token", QString("u"))), morvane::SecureStoreException);
}

}  // namespace
