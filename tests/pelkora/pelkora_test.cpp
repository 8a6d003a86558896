/*
 * Tests the pelkora payment wrapper by installing fake handlers on the 'Pelkora' method channel
 * and decoding what they receive. JSON conversion of the automation data writes every key, with
 * null for unset members, in a fixed order. init passes the compact JSON as its single string
 * argument. A native error becomes a plain morvane exception, and a missing handler raises
 * MissingPluginException. The fixture removes the handler after each test so that none leaks into
 * the next.
 */
#include <gtest/gtest.h>

#include "pelkora/pelkora.h"
#include "tests/support/service_test_support.h"

using lumivo::testing::await;
using morvane::Json;
using namespace pelkora;

namespace {

class ElginPayTest : public ::testing::Test {
protected:
    void TearDown() override { MethodChannel::setMessageHandler("Pelkora", {}); }
};

TEST(PelkoraJson, UnsetMembersAreNullAndKeysKeepTheirOrder) {
    DadosAutomacao empty;
    EXPECT_EQ(DadosAutomacaoToJson(empty).dump(),
              R"({"nomeAutomacao":null,"versaoAutomacao":null,"empresaAutomacao":null,)"
              R"("suportaTroco":null,"suportaDesconto":null,"suportaViasDiferenciadas":null,)"
              R"("suportaViaReduzida":null,"suportaAbatimentoSaldoVoucher":null,"mPersonalizacaoCliente":null})");

    DadosAutomacao d;
    d.nomeAutomacao = "Kivra Sistemas";
    Personalizacao p;
    p.corFonte = "#000000";
    d.mPersonalizacaoCliente = p;
    const Json j = d.toJson();
    const Json& styling = j["mPersonalizacaoCliente"];
    // The nested styling object writes all twelve of its keys. The first and last keys pin the
    // order, and only the one member that was set is non-null.
    ASSERT_EQ(styling.size(), 12u);
    EXPECT_EQ(styling.begin().key(), "corFundoTela");
    EXPECT_EQ((--styling.end()).key(), "fonte");
    for (const auto& [key, value] : styling.items())
        EXPECT_EQ(value, key == "corFonte" ? Json("#000000") : Json(nullptr)) << key;
}

TEST_F(ElginPayTest, IsElginPOSAnswersFalseWithoutAskingTheNativeSide) {
    int calls = 0;
    MethodChannel::setMessageHandler("Pelkora", [&](QByteArray) -> QCoro::Task<QByteArray> {
        ++calls;
        co_return MethodCodec::encodeSuccess(true);
    });
    // The answer is false on this path, and the handler counter shows that no channel message was
    // sent.
    EXPECT_FALSE(await(ElginPAY::isElginPOS()));
    EXPECT_EQ(calls, 0);
}

TEST_F(ElginPayTest, InitSendsTheCompactJsonTextAsItsOneArgument) {
    MethodCall seen;
    MethodChannel::setMessageHandler("Pelkora", [&](QByteArray message) -> QCoro::Task<QByteArray> {
        seen = MethodCodec::decodeMethodCall(message);
        co_return MethodCodec::encodeSuccess(nullptr);
    });
    DadosAutomacao d;
    d.versaoAutomacao = "250526A";
    await(ElginPAY::init(d));
    EXPECT_EQ(seen.method, "init");
    ASSERT_TRUE(seen.arguments.is_string());
    EXPECT_EQ(seen.arguments.get<std::string>(), d.toJson().dump());
    // No space anywhere means the JSON was dumped without indentation or padding.
    EXPECT_EQ(seen.arguments.get<std::string>().find(' '), std::string::npos);
}

TEST_F(ElginPayTest, InitFailures) {
    struct Case {
        const char* name;
        std::optional<std::string> message;
        std::string expected;
    };
    // An error without a message surfaces as the text 'null' rather than an empty string.
    const Case cases[] = {{"with message", "terminal ocupado", "terminal ocupado"}, {"without", std::nullopt, "null"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MethodChannel::setMessageHandler("Pelkora", [&](QByteArray) -> QCoro::Task<QByteArray> {
            co_return MethodCodec::encodeError("ERR", c.message);
        });
        try {
            await(ElginPAY::init({}));
            ADD_FAILURE() << "no failure";
        } catch (const PlatformException&) {
            ADD_FAILURE() << "the platform error must become a plain error";
        } catch (const morvane::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
    MethodChannel::setMessageHandler("Pelkora", {});
    EXPECT_THROW(await(ElginPAY::init({})), MissingPluginException);
}

}  // namespace
