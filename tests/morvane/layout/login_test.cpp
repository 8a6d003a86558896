/*
 * Drives the login screen in a real window by typing and clicking, then checks focus, stored
 * preferences, the loading overlay and the requests a fake back office receives on its auth
 * endpoint. Each test starts from the ScreenTest fixture: an empty preferences file and a fresh
 * session controller. listen() must run before a login. It consumes the session's first report, a
 * single false from restoring nothing, so later events come only from the login under test.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "morvane/layout/focus_ring.h"
#include "morvane/layout/login.h"
#include "morvane/layout/logo.h"
#include "morvane/layout/modal_layer.h"
#include "morvane/layout/pre_config.h"
#include "tests/morvane/layout/screen_fixture.h"
#include "tests/support/fake_backoffice.h"

using lumivo::testing::FakeBackoffice;
using lumivo::testing::waitUntil;
using morvane::AuthController;
using morvane::LoadingOverlay;
using morvane::PreferenceUtils;

namespace {

// QTest key functions given a null widget send the keys to the widget that has focus, so each
// keystroke goes wherever the screen put the focus.
QWidget* const kFocus = nullptr;

// A 401 answer held back 300 ms, long enough for repeated login attempts to arrive while the first
// is still running.
lumivo::testing::FakeResponse slowRefusal() {
    auto r = lumivo::testing::FakeResponse::with(401, "no");
    r.delay = std::chrono::milliseconds(300);
    return r;
}

class LoginTest : public lumivo::testing::ScreenTest {
protected:
    // Goes through the fixture's showInWindow, which puts the screen under an overlay host in a
    // 1280x800 window and waits until that window is active.
    morvane::Login* open() { return showInWindow(new morvane::Login); }

    void type(const QString& text) { QTest::keyClicks(kFocus, text); }
    void enter() { QTest::keyClick(kFocus, Qt::Key_Return); }

    // Collects what the session reports after its restore (nothing stored:
    // one false).
    void listen() {
        AuthController::instance().stream().listen(nullptr, [this](bool v) { events_.push_back(v); });
        // Waits for the restore's report before returning, so a test's own login result cannot be
        // mistaken for it.
        ASSERT_TRUE(waitUntil([&] { return !events_.empty(); }));
        ASSERT_EQ(events_, std::vector<bool>{false});
        events_.clear();
    }
    // Session states reported after listen(), in arrival order. listen() clears the restore's
    // false once it has checked it.
    std::vector<bool> events_;
};

TEST_F(LoginTest, OpensWithTheStoredDatabaseAndTheFocusInMatricula) {
    // Stored before the screen is built, so the field shows what preferences held when the screen
    // was constructed.
    PreferenceUtils::setString(QStringLiteral("empresa"), QStringLiteral("loja_centro"));
    auto* login = open();
    EXPECT_EQ(login->empresaField()->text(), QStringLiteral("loja_centro"));
    EXPECT_TRUE(login->matrField()->lineEdit()->hasFocus());
    EXPECT_TRUE(login->matrField()->text().isEmpty());
    // The first start stores true for an absent flag: the box is ticked.
    EXPECT_TRUE(login->keepSessionRow()->checkBox()->isChecked());
    // The box takes no focus, which keeps it out of the Tab chain that a later test checks.
    EXPECT_EQ(login->keepSessionRow()->checkBox()->focusPolicy(), Qt::NoFocus);
}

TEST_F(LoginTest, TheKeepSessionRowFlipsTheStoredFlagOnEveryTap) {
    auto* login = open();
    auto* row = login->keepSessionRow();
    // Clicking the centre of the label rather than the box shows that the whole row acts as the
    // toggle.
    const QPoint onText = row->label()->geometry().center();
    // The value is read rather than assumed, so the test holds whichever value the screen stored
    // on first start.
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
    // Enter in the matricula field only moves focus to the password field. After 50 ms no overlay
    // shows and the server has seen no auth request.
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
    // The database text is set after the typing. The header and the stored empresa must both carry
    // it, so the login reads the field when it starts, not when the screen opened.
    login->empresaController()->setText(QStringLiteral("kivra_bd"));
    enter();
    // Checked right after Enter without waiting: the running flag and the "Logando" overlay are
    // expected as soon as the login starts.
    EXPECT_TRUE(login->loginRunning());
    EXPECT_EQ(overlay()->text(), QStringLiteral("Logando"));
    ASSERT_TRUE(waitUntil([&] { return !events_.empty(); }));
    EXPECT_EQ(events_, std::vector<bool>{true});
    ASSERT_TRUE(waitUntil([&] { return !LoadingOverlay::isShowing(); }));
    const auto auth = server.requestsTo(QStringLiteral("/api/v2/auth"));
    ASSERT_EQ(auth.size(), 1);
    // Compared byte for byte, so the key order (matr, then senha) and the absence of spaces are
    // part of what is checked.
    EXPECT_EQ(auth[0].body, QByteArray(R"({"matr":"123","senha":"segredo"})"));
    EXPECT_EQ(auth[0].header("Kivra-BD"), QByteArray("kivra_bd"));
    EXPECT_EQ(PreferenceUtils::getString(QStringLiteral("empresa")), QStringLiteral("kivra_bd"));
}

TEST_F(LoginTest, EnterInBancoDeDadosAlsoLogsInAndEmptyFieldsGoAsEmptyTexts) {
    FakeBackoffice server;
    server.usePreferences();
    auto* login = open();
    login->empresaField()->requestFocus();
    // No text was typed, so both fields must be sent as empty strings rather than left out.
    enter();
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(QStringLiteral("/api/v2/auth")).isEmpty(); }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/api/v2/auth"))[0].body,
              QByteArray(R"({"matr":"","senha":""})"));
    // Waits for the login to end so its request is not still running when the fixture tears down.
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
    // A 401 is reported as one false event, and no overlay is left showing.
    EXPECT_EQ(events_, std::vector<bool>{false});
    EXPECT_FALSE(LoadingOverlay::isShowing());
    EXPECT_EQ(login->matrField()->text(), QStringLiteral("123"));
    EXPECT_EQ(login->senhaField()->text(), QStringLiteral("errada"));
    EXPECT_EQ(login->empresaField()->text(), QStringLiteral("bd"));
}

TEST_F(LoginTest, AServerThatDoesNotAnswerEndsLikeARefusal) {
    // A 300 ms session timeout against a server that never answers makes the login end by timeout
    // well inside the 5000 ms wait below.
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
    // The session's events arrive queued, so the screen can be done first.
    ASSERT_TRUE(waitUntil([&] { return !events_.empty() && !login->loginRunning(); }, 5000));
    EXPECT_EQ(events_, std::vector<bool>{false});
    EXPECT_FALSE(LoadingOverlay::isShowing());
}

TEST_F(LoginTest, AConnectionThatCannotBeMadeIsShownAsATappableError) {
    // A port with nothing listening, so the connection itself fails and no server answers.
    const lumivo::testing::ClosedPort closed;
    PreferenceUtils::setString(QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    PreferenceUtils::setString(QStringLiteral("port"), QString::number(closed.port()));
    listen();
    auto* login = open();
    login->matrController()->setText(QStringLiteral("1"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }));
    EXPECT_EQ(overlay()->kind(), LoadingOverlay::Kind::Error);
    EXPECT_FALSE(overlay()->text().isEmpty());
    // A failed connection produces no session event at all, unlike a refusal or a timeout.
    EXPECT_TRUE(events_.empty());
    // A tap at (3,3) on the error overlay dismisses it.
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(LoadingOverlay::isShowing());
    // The screen stays usable.
    EXPECT_EQ(login->matrField()->text(), QStringLiteral("1"));
    // The second attempt starts normally, so the failed attempt left no running state behind.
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
    // Three starts in a row: Enter in the password field twice, then a direct login() call. With
    // the refusal delayed 300 ms, the server must still see only one request.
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
    // Escape closes the layer and emits closed exactly once. The matricula text typed before it
    // must survive.
    QTest::keyClick(kFocus, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer.isNull(); }));
    EXPECT_EQ(login->matrField()->text(), QStringLiteral("55"));
    EXPECT_EQ(login->configButton()->font().pixelSize(), 10);
}

// Tab goes round the inputs and buttons and nothing else: no stop on a
// widget that shows no focus.
TEST_F(LoginTest, TabVisitsEveryInputAndButtonAndNothingElse) {
    auto* login = open();
    // The expected order begins after matricula, which has focus when the screen opens, and ends
    // back on it, so the loop also proves that Tab wraps around.
    const QList<QWidget*> chain = {login->senhaField()->lineEdit(),
                                   login->empresaField()->lineEdit(),
                                   login->alterarSenhaButton(),
                                   login->loginButton(),
                                   login->configButton(),
                                   login->matrField()->lineEdit()};
    ASSERT_TRUE(login->matrField()->lineEdit()->hasFocus());
    for (QWidget* expected : chain) {
        QTest::keyClick(kFocus, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << QApplication::focusWidget()->metaObject()->className();
    }
    // Backtab walks the list from its second-last entry down to index 0. With 6 entries, i runs
    // from 4 to 0: from configButton back to the password field.
    for (int i = int(chain.size()) - 2; i >= 0; --i) {
        QTest::keyClick(kFocus, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), chain[i])
            << QApplication::focusWidget()->metaObject()->className();
    }
}

// A button reached with the keyboard wears a ring around its own shape; a
// tap focuses without one.
TEST_F(LoginTest, AButtonFocusedFromTheKeyboardWearsARingAroundItsShape) {
    using morvane::ButtonFocus;
    auto* login = open();
    const QList<QPushButton*> buttons = {login->alterarSenhaButton(), login->loginButton(),
                                         login->configButton()};
    // Starting from the database field, each Tab lands on the next button in the list.
    login->empresaField()->requestFocus();
    for (QPushButton* b : buttons) {
        SCOPED_TRACE(b->text().toStdString());
        QTest::keyClick(kFocus, Qt::Key_Tab);
        ASSERT_TRUE(b->hasFocus());
        morvane::FocusRing* ring = ButtonFocus::ring();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->button(), b);
        EXPECT_TRUE(ring->isVisible());
        // Whole: in a parent with room for it (the last button sits on its
        // parent's lower edge).
        const int out = morvane::FocusRing::kGap + morvane::FocusRing::kWidth;
        QWidget* host = ring->parentWidget();
        ASSERT_TRUE(host->isAncestorOf(b));
        const QRect around =
            QRect(b->mapTo(host, QPoint(0, 0)), b->size()).adjusted(-out, -out, out, out);
        EXPECT_EQ(ring->geometry(), around);
        EXPECT_TRUE(host->rect().contains(around));
        // The buttons are stadiums: the ring is one too, a gap away.
        EXPECT_DOUBLE_EQ(ring->radius(), b->height() / 2.0 + out);
        // Visible against the filled button's own colour.
        EXPECT_NE(ring->color().rgb(), morvane::currentTheme().colors.primary.rgb());
        EXPECT_EQ(ring->color().alpha(), 255);
    }
    // One more Tab wraps to matricula, and the ring disappears.
    QTest::keyClick(kFocus, Qt::Key_Tab);
    EXPECT_TRUE(login->matrField()->lineEdit()->hasFocus());
    EXPECT_EQ(ButtonFocus::ring(), nullptr) << "no ring around a text field";
    // Focus gained by a mouse click must not bring the ring back.
    QTest::mouseClick(login->alterarSenhaButton(), Qt::LeftButton);
    EXPECT_TRUE(login->alterarSenhaButton()->hasFocus());
    EXPECT_EQ(ButtonFocus::ring(), nullptr) << "no ring after a tap";
}

// Enter presses the focused button, as Space does.
TEST_F(LoginTest, EnterPressesTheFocusedButton) {
    FakeBackoffice server;
    server.usePreferences();
    auto* login = open();
    // TabFocusReason makes the focus count as keyboard focus, as a Tab press would.
    login->configButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kFocus, Qt::Key_Return);
    // The layer deletes itself once it has closed.
    QPointer<morvane::ModalLayer> layer;
    // The layer is looked up inside the wait because it may appear only after an event loop turn.
    ASSERT_TRUE(waitUntil([&] {
        layer = login->findChild<morvane::ModalLayer*>();
        return layer != nullptr;
    }));
    auto* dialog = layer->findChild<morvane::PreConfig*>();
    ASSERT_NE(dialog, nullptr);
    dialog->ipField()->setText(QStringLiteral("10.0.0.9"));
    dialog->saveButton()->setFocus(Qt::TabFocusReason);
    // Key_Enter, the keypad key, presses Salvar too, and the stored ip changes to the typed text.
    QTest::keyClick(kFocus, Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([&] { return !layer || layer->closing(); }));
    EXPECT_EQ(PreferenceUtils::getString(QStringLiteral("ip")), QStringLiteral("10.0.0.9"));

    server.usePreferences();
    login->loginButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kFocus, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return !server.requestsTo(QStringLiteral("/api/v2/auth")).isEmpty();
    }));
    ASSERT_TRUE(waitUntil([&] { return !login->loginRunning(); }));
}

TEST_F(LoginTest, LayoutIsOneColumn400WideWithAFormOfAtMost300) {
    auto* login = open();
    // The card's parent is checked at exactly 400 px wide, the form at 300 px or less, and the
    // logo at 150 px high and at most the card width minus 64.
    EXPECT_EQ(login->card()->parentWidget()->width(), 400);
    EXPECT_LE(login->matrField()->parentWidget()->width(), 300);
    EXPECT_EQ(login->logo()->height(), 150);
    EXPECT_LE(login->logo()->width(), login->card()->width() - 64);
}

}  // namespace
