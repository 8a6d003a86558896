#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "morvane/layout/login.h"
#include "morvane/layout/logo.h"
#include "morvane/layout/modal_layer.h"
#include "tests/morvane/layout/screen_fixture.h"
#include "tests/support/fake_backoffice.h"

using lumivo::testing::FakeBackoffice;
using lumivo::testing::waitUntil;
using morvane::AuthController;
using morvane::LoadingOverlay;
using morvane::PreferenceUtils;

namespace {

QWidget* const kFocus = nullptr;

lumivo::testing::FakeResponse slowRefusal() {
    auto r = lumivo::testing::FakeResponse::with(401, "no");
    r.delay = std::chrono::milliseconds(300);
    return r;
}

class LoginTest : public lumivo::testing::ScreenTest {
protected:
    morvane::Login* open() { return showInWindow(new morvane::Login); }

    void type(const QString& text) { QTest::keyClicks(kFocus, text); }
    void enter() { QTest::keyClick(kFocus, Qt::Key_Return); }

    // Collects what the session reports after its restore (nothing stored:
    // one false).
    void listen() {
        AuthController::instance().stream().listen(nullptr, [this](bool v) { events_.push_back(v); });
        ASSERT_TRUE(waitUntil([&] { return !events_.empty(); }));
        ASSERT_EQ(events_, std::vector<bool>{false});
        events_.clear();
    }
    std::vector<bool> events_;
};

TEST_F(LoginTest, OpensWithTheStoredDatabaseAndTheFocusInMatricula) {
    PreferenceUtils::setString(QStringLiteral("empresa"), QStringLiteral("loja_centro"));
    auto* login = open();
    EXPECT_EQ(login->empresaField()->text(), QStringLiteral("loja_centro"));
    EXPECT_TRUE(login->matrField()->lineEdit()->hasFocus());
    EXPECT_TRUE(login->matrField()->text().isEmpty());
    // The first start stores true for an absent flag: the box is ticked.
    EXPECT_TRUE(login->keepSessionRow()->checkBox()->isChecked());
    EXPECT_EQ(login->keepSessionRow()->checkBox()->focusPolicy(), Qt::NoFocus);
}

TEST_F(LoginTest, TheKeepSessionRowFlipsTheStoredFlagOnEveryTap) {
    auto* login = open();
    auto* row = login->keepSessionRow();
    const QPoint onText = row->label()->geometry().center();
    const bool before = PreferenceUtils::getBool(QStringLiteral("salvarsessao"));
    QTest::mouseClick(row, Qt::LeftButton, {}, onText);
    EXPECT_EQ(PreferenceUtils::getBool(QStringLiteral("salvarsessao")), !before);
    EXPECT_EQ(row->checkBox()->isChecked(), !before);
    QTest::mouseClick(row, Qt::LeftButton, {}, onText);
    EXPECT_EQ(PreferenceUtils::getBool(QStringLiteral("salvarsessao")), before);
    EXPECT_EQ(row->checkBox()->isChecked(), before);
    // The box itself stores its new value.
    QTest::mouseClick(row->checkBox(), Qt::LeftButton);
    EXPECT_EQ(PreferenceUtils::getBool(QStringLiteral("salvarsessao")), !before);
    EXPECT_EQ(row->checkBox()->isChecked(), !before);
}

TEST_F(LoginTest, EnterInMatriculaMovesOnWithoutLoggingIn) {
    FakeBackoffice server;
    server.usePreferences();
    auto* login = open();
    type(QStringLiteral("123"));
    enter();
    EXPECT_TRUE(login->senhaField()->lineEdit()->hasFocus());
    QTest::qWait(50);
    EXPECT_FALSE(LoadingOverlay::isShowing());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/api/v2/auth")).isEmpty());
}

TEST_F(LoginTest, SuccessfulLoginSendsTheTypedTextsAndSignsIn) {
    FakeBackoffice server;
    server.usePreferences();
    server.addUser(QStringLiteral("123"), QStringLiteral("segredo"));
    listen();
    auto* login = open();
    type(QStringLiteral("123"));
    enter();
    type(QStringLiteral("segredo"));
    login->empresaController()->setText(QStringLiteral("kivra_bd"));
    enter();
    EXPECT_TRUE(login->loginRunning());
    EXPECT_EQ(overlay()->text(), QStringLiteral("Logando"));
    ASSERT_TRUE(waitUntil([&] { return !events_.empty(); }));
    EXPECT_EQ(events_, std::vector<bool>{true});
    ASSERT_TRUE(waitUntil([&] { return !LoadingOverlay::isShowing(); }));
    const auto auth = server.requestsTo(QStringLiteral("/api/v2/auth"));
    ASSERT_EQ(auth.size(), 1);
    EXPECT_EQ(auth[0].body, QByteArray(R"({"matr":"123","senha":"segredo"})"));
    EXPECT_EQ(auth[0].header("Kivra-BD"), QByteArray("kivra_bd"));
    EXPECT_EQ(PreferenceUtils::getString(QStringLiteral("empresa")), QStringLiteral("kivra_bd"));
}

TEST_F(LoginTest, EnterInBancoDeDadosAlsoLogsInAndEmptyFieldsGoAsEmptyTexts) {
    FakeBackoffice server;
    server.usePreferences();
    auto* login = open();
    login->empresaField()->requestFocus();
    enter();
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(QStringLiteral("/api/v2/auth")).isEmpty(); }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/api/v2/auth"))[0].body,
              QByteArray(R"({"matr":"","senha":""})"));
    ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }));
}

TEST_F(LoginTest, ARefusedLoginKeepsTheTextsAndShowsNothing) {
    FakeBackoffice server;
    server.usePreferences();
    server.addUser(QStringLiteral("123"), QStringLiteral("certa"));
    listen();
    auto* login = open();
    login->matrController()->setText(QStringLiteral("123"));
    login->senhaController()->setText(QStringLiteral("errada"));
    login->empresaController()->setText(QStringLiteral("bd"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !events_.empty() && !login->loginRunning(); }));
    EXPECT_EQ(events_, std::vector<bool>{false});
    EXPECT_FALSE(LoadingOverlay::isShowing());
    EXPECT_EQ(login->matrField()->text(), QStringLiteral("123"));
    EXPECT_EQ(login->senhaField()->text(), QStringLiteral("errada"));
    EXPECT_EQ(login->empresaField()->text(), QStringLiteral("bd"));
}

TEST_F(LoginTest, AServerThatDoesNotAnswerEndsLikeARefusal) {
    AuthController::setSettings({.storage = secure_,
                                 .sessionTimeout = std::chrono::milliseconds(300),
                                 .statusTimeout = std::chrono::milliseconds(3000),
                                 .now = {}});
    FakeBackoffice server;
    server.usePreferences();
    server.override("POST", QStringLiteral("/api/v2/auth"),
                    lumivo::testing::FakeResponse::hanging());
    listen();
    auto* login = open();
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    EXPECT_TRUE(LoadingOverlay::isShowing());
    ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }, 5000));
    EXPECT_EQ(events_, std::vector<bool>{false});
    EXPECT_FALSE(LoadingOverlay::isShowing());
}

TEST_F(LoginTest, AConnectionThatCannotBeMadeIsShownAsATappableError) {
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    PreferenceUtils::setString(QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    PreferenceUtils::setString(QStringLiteral("port"), QString::number(closedPort));
    listen();
    auto* login = open();
    login->matrController()->setText(QStringLiteral("1"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }));
    EXPECT_EQ(overlay()->kind(), LoadingOverlay::Kind::Error);
    EXPECT_FALSE(overlay()->text().isEmpty());
    EXPECT_TRUE(events_.empty());
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(LoadingOverlay::isShowing());
    // The screen stays usable.
    EXPECT_EQ(login->matrField()->text(), QStringLiteral("1"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    EXPECT_TRUE(login->loginRunning());
    ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }));
}

TEST_F(LoginTest, ASecondLoginWhileOneRunsDoesNothing) {
    FakeBackoffice server;
    server.usePreferences();
    server.override("POST", QStringLiteral("/api/v2/auth"),
                    slowRefusal());
    auto* login = open();
    login->senhaField()->requestFocus();
    enter();
    login->senhaField()->requestFocus();
    enter();
    login->login();
    ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }));
    QTest::qWait(50);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/api/v2/auth")).size(), 1);
    EXPECT_FALSE(LoadingOverlay::isShowing());
}

TEST_F(LoginTest, AlterarSenhaDoesNothingAndTheDialogLeavesTheTextsAlone) {
    auto* login = open();
    login->matrController()->setText(QStringLiteral("55"));
    QTest::mouseClick(login->alterarSenhaButton(), Qt::LeftButton);
    EXPECT_FALSE(LoadingOverlay::isShowing());
    QTest::mouseClick(login->configButton(), Qt::LeftButton);
    // The layer deletes itself once closed: hold it only through a guard.
    QPointer<morvane::ModalLayer> layer = login->findChild<morvane::ModalLayer*>();
    ASSERT_FALSE(layer.isNull());
    QSignalSpy closed(layer.data(), &morvane::ModalLayer::closed);
    QTest::keyClick(kFocus, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer.isNull(); }));
    EXPECT_EQ(login->matrField()->text(), QStringLiteral("55"));
    EXPECT_EQ(login->configButton()->font().pixelSize(), 10);
}

TEST_F(LoginTest, LayoutIsOneColumn400WideWithAFormOfAtMost300) {
    auto* login = open();
    EXPECT_EQ(login->card()->parentWidget()->width(), 400);
    EXPECT_LE(login->matrField()->parentWidget()->width(), 300);
    EXPECT_EQ(login->logo()->height(), 150);
    EXPECT_LE(login->logo()->width(), login->card()->width() - 64);
}

}  // namespace
