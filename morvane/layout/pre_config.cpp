/*
 * Builds the connection dialog and runs its actions. It edits the stored "ip" and "port" strings
 * and the "usessl" flag, and shows the application title and version. open() wraps a new dialog in
 * a ModalLayer and connects closeRequested to the layer's dismiss. Salvar writes both texts and
 * closes. Cancelar closes without writing them. The SSL flag is written at once when changed,
 * whichever way the dialog is closed. Testar Conexão writes the texts, then asks AuthController
 * for its status and shows the answer as an info message.
 */
#include "morvane/layout/pre_config.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "morvane/auth/auth_controller.h"
#include "morvane/constants/appearance.h"
#include "morvane/initializers.h"
#include "morvane/layout/modal_layer.h"
#include "morvane/overlay/loading_overlay.h"
#include "morvane/sharedpreferences_utils.h"

namespace morvane {

namespace {

// Linear RGB mix with an opaque result; example: amount 0.11 gives 89 % base and 11 % primary.
QColor blend(const QColor& base, const QColor& over, double amount) {
    return QColor::fromRgbF(
        static_cast<float>(base.redF() * (1 - amount) + over.redF() * amount),
        static_cast<float>(base.greenF() * (1 - amount) + over.greenF() * amount),
        static_cast<float>(base.blueF() * (1 - amount) + over.blueF() * amount));
}

QPushButton* button(const QString& text, const char* variant, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setProperty("variant", variant);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

ModalLayer* PreConfig::open(QWidget* over) {
    auto* dialog = new PreConfig;
    auto* layer = ModalLayer::open(over, dialog);
    // The layer owns the dialog from here on, so a close from either side deletes both.
    connect(dialog, &PreConfig::closeRequested, layer, &ModalLayer::dismiss);
    return layer;
}

PreConfig::PreConfig(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("preConfig"));
    // The pairs keep the order "ip", "port": the fields below take controllers_[0] and [1] by
    // position, and saveStep writes each pair to its own key.
    for (const char* key : {"ip", "port"})
        controllers_.emplace_back(QString::fromLatin1(key), new TextEditingController(this));
    // initState: the stored address, read once.
    for (auto& [key, controller] : controllers_) controller->setText(PreferenceUtils::getString(key));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);

    auto* title = new QLabel(QStringLiteral("Configuração"), this);
    title->setObjectName(QStringLiteral("title"));
    title_ = title;
    layout->addWidget(title);
    layout->addSpacing(8);
    auto* appTitleLabel = new QLabel(appTitle, this);
    appTitleLabel->setObjectName(QStringLiteral("appTitle"));
    appTitle_ = appTitleLabel;
    layout->addWidget(appTitleLabel);
    auto* version = new QLabel(appVersion, this);
    version->setObjectName(QStringLiteral("appVersion"));
    layout->addWidget(version);

    ip_ = new BaseTextField({.label = QStringLiteral("IP"), .controller = controllers_[0].second}, this);
    port_ = new BaseTextField({.label = QStringLiteral("Porta"), .controller = controllers_[1].second},
                              this);
    layout->addWidget(ip_);
    layout->addWidget(port_);

    // A click on the box stores the box's new value; a tap on the row flips the stored flag, and
    // the row re-reads the flag after either.
    ssl_ = new FlagCheckRow(
        QStringLiteral("Ativar SSL"), [] { return PreferenceUtils::getBool(QStringLiteral("usessl")); },
        [this](bool value) { switchUseSSLOnChanged(value); },
        [] {
            const QString key = QStringLiteral("usessl");
            PreferenceUtils::setBool(key, !PreferenceUtils::getBool(key));
        },
        this);
    layout->addWidget(ssl_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    test_ = button(QStringLiteral("Testar Conexão"), "text", this);
    cancel_ = button(QStringLiteral("Cancelar"), "text", this);
    save_ = button(QStringLiteral("Salvar"), "filled", this);
    buttons->addWidget(test_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addSpacing(8);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, [this] {
        saveStep();
        emit closeRequested();
    });
    // Cancel only closes; the typed texts are dropped with the dialog and never written.
    connect(cancel_, &QPushButton::clicked, this, &PreConfig::closeRequested);
    // The returned task is not kept; testConnection handles its own errors.
    connect(test_, &QPushButton::clicked, this, [this] { testConnection(); });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &PreConfig::applyTheme);
    applyTheme();
}

void PreConfig::applyTheme() {
    const Theme& theme = currentTheme();
    // Font sizes and colours come from style sheets, so they are re-applied on every theme change.
    title_->setStyleSheet(QStringLiteral("font-size: %1px;").arg(theme.titleLargeSize));
    appTitle_->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 500; color: %2;")
                                 .arg(theme.titleMediumSize)
                                 .arg(theme.colors.onSurface.name()));
    update();
}

void PreConfig::saveStep() {
    // Writes every pair, including an empty text.
    for (const auto& [key, controller] : controllers_) PreferenceUtils::setString(key, controller->text());
}

void PreConfig::switchUseSSLOnChanged(bool value) {
    PreferenceUtils::setBool(QStringLiteral("usessl"), value);
    ssl_->refresh();
}

QCoro::Task<void> PreConfig::testConnection() {
    // Writes the typed address first, so pressing Test stores it even if the dialog is then
    // cancelled.
    saveStep();
    // The dialog may be closed while the probe waits; the message does not
    // depend on it.
    QString answer;
    try {
        answer = co_await AuthController::instance().status();
    } catch (const std::exception& e) {
        qDebug() << "status probe:" << e.what();
        // A failed probe is only logged; no message is shown.
        co_return;
    }
    LoadingOverlay::showInfo(QStringLiteral("Versão WEB Service: ") + answer);
}

void PreConfig::paintEvent(QPaintEvent*) {
    const Theme& theme = currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Material 3 dialog: surface tinted with primary at elevation 6.
    p.setBrush(blend(theme.colors.surface, theme.colors.primary, 0.11));
    // Fill: surface with 11 % primary mixed in, corners of radius 28.
    p.drawRoundedRect(QRectF(rect()), 28, 28);
}

}  // namespace morvane
