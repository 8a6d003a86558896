/*
 * Tests the connection settings dialog opened from the login screen's config button. It checks
 * what the dialog shows from preferences, which actions write ip, port and usessl and which leave
 * them alone, the connection test against a fake back office, and that Tab stays inside the
 * dialog. SetUp builds a Login in a window. Each test opens the dialog through configClick and
 * holds the returned ModalLayer in a QPointer, because a closed layer deletes itself.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include "morvane/layout/login.h"
#include "morvane/layout/modal_layer.h"
#include "morvane/layout/pre_config.h"
#include "tests/morvane/layout/screen_fixture.h"
#include "tests/support/fake_backoffice.h"

using lumivo::testing::FakeBackoffice;
using lumivo::testing::waitUntil;
using morvane::LoadingOverlay;
using morvane::ModalLayer;
using morvane::PreConfig;
using morvane::PreferenceUtils;

namespace {

QWidget* const kFocus = nullptr;

// Reads a stored string preference. Latin-1 is enough for the ASCII keys used here.
QString pref(const char* key) { return PreferenceUtils::getString(QString::fromLatin1(key)); }

class PreConfigTest : public lumivo::testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        login_ = showInWindow(new morvane::Login);
    }
    PreConfig* openDialog() {
        layer_ = login_->configClick();
        // The cast assumes the layer's dialog is a PreConfig.
        return static_cast<PreConfig*>(layer_->dialog());
    }
    // Closed means either already deleted or in the closing phase, so the check holds whether or
    // not deletion has run yet.
    bool closed() const { return layer_.isNull() || layer_->closing(); }

    morvane::Login* login_ = nullptr;
    QPointer<ModalLayer> layer_;
};

TEST_F(PreConfigTest, ShowsTheStoredAddressTitleAndVersion) {
    // With nothing stored, both fields are empty and the SSL box is unticked. This first layer is
    // dismissed before a second one opens.
    auto* empty = openDialog();
    EXPECT_TRUE(empty->ipField()->text().isEmpty());
    EXPECT_TRUE(empty->portField()->text().isEmpty());
    EXPECT_FALSE(empty->sslRow()->checkBox()->isChecked());
    layer_->dismiss();

    PreferenceUtils::setString(QStringLiteral("ip"), QStringLiteral("10.0.0.5"));
    PreferenceUtils::setString(QStringLiteral("port"), QStringLiteral("8080"));
    PreferenceUtils::setBool(QStringLiteral("usessl"), true);
    auto* dialog = openDialog();
    EXPECT_EQ(dialog->ipField()->text(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(dialog->portField()->text(), QStringLiteral("8080"));
    EXPECT_TRUE(dialog->sslRow()->checkBox()->isChecked());
    // The controllers list pairs each preference key with its field, ip first and port second.
    EXPECT_EQ(dialog->controllers()[0].first, QStringLiteral("ip"));
    EXPECT_EQ(dialog->controllers()[1].first, QStringLiteral("port"));
    QStringList texts;
    for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Configuração")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Kivra Lumivo")));
    EXPECT_TRUE(texts.contains(QStringLiteral("250526A")));
    EXPECT_EQ(dialog->width(), 400);
}

TEST_F(PreConfigTest, SalvarStoresTheTextsAsTypedAndCloses) {
    auto* dialog = openDialog();
    dialog->ipField()->requestFocus();
    // Spaces and a non-numeric port are stored exactly as typed: Salvar neither trims nor checks
    // the texts.
    QTest::keyClicks(kFocus, QStringLiteral(" 192.168.0.9 "));
    dialog->portField()->requestFocus();
    QTest::keyClicks(kFocus, QStringLiteral("abc"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(pref("ip"), QStringLiteral(" 192.168.0.9 "));
    EXPECT_EQ(pref("port"), QStringLiteral("abc"));
    EXPECT_TRUE(closed());
}

TEST_F(PreConfigTest, CancelarTapOutsideAndEscapeCloseWithoutWriting) {
    PreferenceUtils::setString(QStringLiteral("ip"), QStringLiteral("old"));
    enum How { Cancel, Outside, Escape };
    // Each of the three ways out is tried on a fresh dialog holding typed but unsaved text.
    for (How how : {Cancel, Outside, Escape}) {
        auto* dialog = openDialog();
        dialog->ipField()->requestFocus();
        QTest::keyClicks(kFocus, QStringLiteral("new"));
        if (how == Cancel) QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // A click at the layer's corner, which the test treats as outside the dialog.
        if (how == Outside) QTest::mouseClick(layer_, Qt::LeftButton, {}, QPoint(2, 2));
        if (how == Escape) QTest::keyClick(kFocus, Qt::Key_Escape);
        EXPECT_TRUE(closed()) << how;
        EXPECT_EQ(pref("ip"), QStringLiteral("old")) << how;
        // Lets the closing layer finish before a new one opens.
        QApplication::processEvents();
        // What was typed is gone the next time.
        auto* again = openDialog();
        // A reopened dialog shows the stored value again, not the discarded typing.
        EXPECT_EQ(again->ipField()->text(), QStringLiteral("old")) << how;
        layer_->dismiss();
        QApplication::processEvents();
    }
}

TEST_F(PreConfigTest, ATapInsideTheDialogKeepsItOpen) {
    auto* dialog = openDialog();
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(closed());
}

TEST_F(PreConfigTest, TheSslFlagIsStoredAtOnceAndTwoRowTapsUndoEachOther) {
    auto* dialog = openDialog();
    auto* row = dialog->sslRow();
    const QPoint onText = row->label()->geometry().center();
    // Each tap writes usessl at once, without waiting for Salvar.
    QTest::mouseClick(row, Qt::LeftButton, {}, onText);
    EXPECT_TRUE(PreferenceUtils::getBool(QStringLiteral("usessl")));
    EXPECT_TRUE(row->checkBox()->isChecked());
    QTest::mouseClick(row, Qt::LeftButton, {}, onText);
    EXPECT_FALSE(PreferenceUtils::getBool(QStringLiteral("usessl")));
    EXPECT_FALSE(row->checkBox()->isChecked());
    // The box, then Cancelar: the choice stays stored.
    QTest::mouseClick(row->checkBox(), Qt::LeftButton);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(PreferenceUtils::getBool(QStringLiteral("usessl")));
}

TEST_F(PreConfigTest, TestarConexaoStoresTheAddressAndShowsTheServersVersion) {
    FakeBackoffice server;
    server.setServiceVersion(QStringLiteral("3.1.4"));
    auto* dialog = openDialog();
    dialog->ipField()->setText(QStringLiteral("127.0.0.1"));
    dialog->portField()->setText(QString::number(server.port()));
    QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
    // The address is stored as soon as Testar is clicked, before any answer arrives.
    EXPECT_EQ(pref("ip"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(pref("port"), QString::number(server.port()));
    // No spinner while waiting; the dialog stays open and usable.
    EXPECT_FALSE(LoadingOverlay::isShowing());
    // The answer arrives only after an event loop turn and is shown as an Info overlay while the
    // dialog stays open.
    ASSERT_TRUE(waitUntil([] { return LoadingOverlay::isShowing(); }));
    EXPECT_EQ(overlay()->kind(), LoadingOverlay::Kind::Info);
    EXPECT_EQ(overlay()->text(), QStringLiteral("Versão WEB Service: 3.1.4"));
    EXPECT_FALSE(closed());
    // Cancelar after a test leaves the tested address stored.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(pref("port"), QString::number(server.port()));
}

TEST_F(PreConfigTest, TheAnswerIsShownEvenWhenTheDialogClosedFirst) {
    FakeBackoffice server;
    // The status endpoint never answers, and the 300 ms status timeout ends the test quickly.
    server.override("POST", QStringLiteral("/api/v2/status"),
                    lumivo::testing::FakeResponse::hanging());
    morvane::AuthController::setSettings({.storage = secure_,
                                          .sessionTimeout = std::chrono::milliseconds(15000),
                                          .statusTimeout = std::chrono::milliseconds(300),
                                          .now = {}});
    morvane::AuthController::resetForTesting();
    auto* dialog = openDialog();
    dialog->ipField()->setText(QStringLiteral("127.0.0.1"));
    dialog->portField()->setText(QString::number(server.port()));
    QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
    // Salvar closes the dialog while the test is still waiting. The failure text must still appear
    // after the layer is gone.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return LoadingOverlay::isShowing(); }));
    EXPECT_TRUE(layer_.isNull());
    EXPECT_EQ(overlay()->text(), QStringLiteral("Versão WEB Service: Falha de conexão 3"));
}

TEST_F(PreConfigTest, TabStaysInsideTheDialog) {
    auto* dialog = openDialog();
    dialog->ipField()->requestFocus();
    // Each of eight Tab presses must leave focus on a widget inside the dialog.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(kFocus, Qt::Key_Tab);
        ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
    }
}

}  // namespace
