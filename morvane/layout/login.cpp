/*
 * Builds the login screen and drives a single sign-in attempt. The page scrolls vertically and
 * centres a 400 px column holding a shadowed card (logo, a 300 px form, and the Alterar Senha and
 * Login buttons) above a small Configuração button. The keep-session row reads and writes the
 * "salvarsessao" preference, and the tenant field starts from the stored "empresa". The Login
 * button and Enter in the password or tenant field call startLogin(), which runs login() as a
 * detached coroutine. Configuração opens PreConfig in a ModalLayer over this screen.
 */
#include "morvane/layout/login.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "morvane/auth/auth_controller.h"
#include "morvane/constants/appearance.h"
#include "morvane/core/errors.h"
#include "morvane/layout/logo.h"
#include "morvane/layout/pre_config.h"
#include "morvane/overlay/loading_overlay.h"
#include "morvane/sharedpreferences_utils.h"

namespace morvane {

namespace {

// Preference key shared by the keep-session getter and setter.
const QString kSalvarSessao = QStringLiteral("salvarsessao");

QColor blend(const QColor& base, const QColor& over, double amount) {
    return QColor::fromRgbF(
        static_cast<float>(base.redF() * (1 - amount) + over.redF() * amount),
        static_cast<float>(base.greenF() * (1 - amount) + over.greenF() * amount),
        static_cast<float>(base.blueF() * (1 - amount) + over.blueF() * amount));
}

// Material 3 card: on-secondary, tinted at elevation 1, with a soft shadow.
class Card : public QWidget {
public:
    explicit Card(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("loginCard"));
        connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
                qOverload<>(&QWidget::update));
    }
    // Width of the painted shadow band; layouts inside the card add it to their margins.
    static constexpr int kShadow = 3;

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The box is inset 3 px on each side and sits 1 px higher than centred, leaving room for a
        // shadow that falls slightly downward.
        const QRectF box = QRectF(rect()).adjusted(kShadow, kShadow - 1, -kShadow, -kShadow - 1);
        // Three translucent layers grow by 3, 2 and 1 px around the box, each shifted down 1 px.
        // Where they overlap near the card they add up to a darker edge that fades outward.
        for (int i = kShadow; i > 0; --i) {
            p.setBrush(QColor(0, 0, 0, 10));
            p.drawRoundedRect(box.adjusted(-i, -i + 1, i, i + 1), 12 + i, 12 + i);
        }
        // Card fill: on-secondary with 5 % primary mixed in, opaque.
        p.setBrush(blend(theme.colors.onSecondary, theme.colors.primary, 0.05));
        p.drawRoundedRect(box, 12, 12);
    }
};

// The "variant" property marks the button as styled; FocusRing also reads it to draw a
// stadium-shaped ring.
QPushButton* button(const QString& text, const char* variant, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setProperty("variant", variant);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Awaits the task and logs any std::exception, so a failed login does not surface as an unhandled
// exception from a task nobody awaits.
QCoro::Task<void> detached(QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qWarning() << "login:" << e.what();
    }
}

}  // namespace

Login::Login(QWidget* parent)
    : QWidget(parent),
      matrController_(new TextEditingController(this)),
      senhaController_(new TextEditingController(this)),
      empresaController_(new TextEditingController(this)) {
    setObjectName(QStringLiteral("login"));
    // initState: the session controller exists before the first build.
    AuthController::instance();
    // The tenant field starts from the stored "empresa" value; the registration number and
    // password start empty.
    empresaController_->setText(PreferenceUtils::getString(QStringLiteral("empresa")));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes round the inputs and buttons only.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("loginPage"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 16, 0, 16);
    pageLayout->addStretch(1);

    auto* column = new QWidget(page);
    column->setObjectName(QStringLiteral("loginColumn"));
    column->setFixedWidth(400);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    card_ = new Card(column);
    auto* cardLayout = new QVBoxLayout(card_);
    // 35 px: the content starts 32 px inside the visible card, past the shadow band.
    const int m = 32 + Card::kShadow;
    cardLayout->setContentsMargins(m, m, m, m);
    cardLayout->setSpacing(0);
    logo_ = new LogoWidget(150, card_);
    cardLayout->addWidget(logo_, 0, Qt::AlignLeft);
    cardLayout->addSpacing(8);

    auto* form = new QWidget(card_);
    form->setObjectName(QStringLiteral("loginForm"));
    form->setMaximumWidth(300);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    matr_ = new BaseTextField({.label = QStringLiteral("Matrícula"),
                               .autofocus = true,
                               .textInputAction = TextInputAction::Next,
                               .controller = matrController_},
                              form);
    senha_ = new BaseTextField({.label = QStringLiteral("Senha"),
                                .obscureText = true,
                                .textInputAction = TextInputAction::Done,
                                .controller = senhaController_,
                                .onFieldSubmitted = [this](const QString&) { startLogin(); }},
                               form);
    empresa_ = new BaseTextField({.label = QStringLiteral("Banco de Dados"),
                                  .textInputAction = TextInputAction::Done,
                                  .controller = empresaController_,
                                  .onFieldSubmitted = [this](const QString&) { startLogin(); }},
                                 form);
    // A click on the box stores the box's new value. A tap on the row stores the opposite of the
    // stored value, so it toggles even if the box is out of step.
    keepSession_ = new FlagCheckRow(
        QStringLiteral("Continuar logado"), [this] { return salvarSessao(); },
        [this](bool value) { setSalvarSessao(value); }, [this] { setSalvarSessao(!salvarSessao()); },
        form);
    formLayout->addWidget(matr_);
    formLayout->addWidget(senha_);
    formLayout->addWidget(empresa_);
    formLayout->addWidget(keepSession_);
    cardLayout->addWidget(form, 0, Qt::AlignHCenter);
    // With the 300 px maximum set above, this fixes the form at exactly 300 px.
    form->setMinimumWidth(300);
    cardLayout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    alterarSenha_ = button(QStringLiteral("Alterar Senha"), "text", card_);
    login_ = button(QStringLiteral("Login"), "filled", card_);
    buttons->addWidget(alterarSenha_);
    buttons->addStretch(1);
    buttons->addWidget(login_);
    cardLayout->addLayout(buttons);
    columnLayout->addWidget(card_);

    auto* configRow = new QHBoxLayout;
    configRow->setContentsMargins(0, 0, 32, 0);
    config_ = button(QStringLiteral("Configuração"), "text", column);
    config_->setObjectName(QStringLiteral("configButton"));
    QFont small = config_->font();
    small.setPixelSize(10);
    config_->setFont(small);
    // The widget style sheet keeps the 10 px size even when an application style sheet sets its
    // own font size.
    config_->setStyleSheet(QStringLiteral("font-size: 10px;"));
    configRow->addStretch(1);
    configRow->addWidget(config_);
    columnLayout->addLayout(configRow);

    pageLayout->addWidget(column, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    scroll->setWidget(page);

    connect(login_, &QPushButton::clicked, this, &Login::startLogin);
    connect(config_, &QPushButton::clicked, this, [this] { configClick(); });
    // The label colour comes from a style sheet, so it is re-applied on each theme change rather
    // than read at paint time.
    auto paintLabel = [this] {
        keepSession_->label()->setStyleSheet(
            QStringLiteral("color: %1;").arg(currentTheme().colors.onSurface.name()));
    };
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, paintLabel);
    paintLabel();
}

bool Login::salvarSessao() const { return PreferenceUtils::getBool(kSalvarSessao); }

void Login::setSalvarSessao(bool value) {
    PreferenceUtils::setBool(kSalvarSessao, value);
    // Re-syncs the box at once; when this runs from the row, the row refreshes again afterwards,
    // which does no harm.
    keepSession_->refresh();
}

// The returned task is not kept. Errors that login() rethrows end in detached(), which logs them.
void Login::startLogin() { detached(login()); }

QCoro::Task<void> Login::login() {
    // A second call while an attempt is running returns at once; the flag is cleared on every exit
    // path below.
    if (loggingIn_) co_return;
    loggingIn_ = true;
    // A successful login makes the router replace (delete) this screen while
    // logIn is still running.
    QPointer<Login> self(this);
    const QString matr = matrController_->text();
    const QString senha = senhaController_->text();
    const QString empresa = empresaController_->text();
    LoadingOverlay::show(QStringLiteral("Logando"));
    std::optional<QString> failure;
    try {
        co_await AuthController::instance().logIn(matr, senha, empresa);
    } catch (const Exception& e) {
        // Only morvane Exceptions become an on-screen error; the overlay is dismissed first, then
        // the message is shown.
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        LoadingOverlay::dismiss();
        if (self) self->loggingIn_ = false;
        // Any other failure dismisses the overlay and clears the flag, then propagates to
        // detached().
        throw;
    }
    LoadingOverlay::dismiss();
    if (failure) LoadingOverlay::showError(*failure, true);
    if (self) self->loggingIn_ = false;
}

ModalLayer* Login::configClick() { return PreConfig::open(this); }

}  // namespace morvane
