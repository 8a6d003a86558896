#pragma once
// The login screen: registration number, password and tenant database, the
// "Continuar logado" flag, and the way into the connection dialog. It never
// navigates: a successful login reaches the router as a signed-in event.

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "morvane/data_form/base/base_text_field.h"
#include "morvane/data_form/base/text_editing_controller.h"
#include "morvane/layout/flag_check_row.h"

namespace morvane {

class ModalLayer;
class LogoWidget;

class Login : public QWidget {
    Q_OBJECT
public:
    explicit Login(QWidget* parent = nullptr);

    TextEditingController* matrController() const { return matrController_; }
    TextEditingController* senhaController() const { return senhaController_; }
    TextEditingController* empresaController() const { return empresaController_; }
    BaseTextField* matrField() const { return matr_; }
    BaseTextField* senhaField() const { return senha_; }
    BaseTextField* empresaField() const { return empresa_; }
    FlagCheckRow* keepSessionRow() const { return keepSession_; }
    QPushButton* loginButton() const { return login_; }
    QPushButton* alterarSenhaButton() const { return alterarSenha_; }
    QPushButton* configButton() const { return config_; }
    QWidget* card() const { return card_; }
    LogoWidget* logo() const { return logo_; }

    // "salvarsessao"; the setter writes it without waiting.
    bool salvarSessao() const;
    void setSalvarSessao(bool value);

    // One login attempt under the "Logando" overlay, which is dismissed
    // however the attempt ends. A request that could not be sent is shown
    // as an error message; a second call while one runs does nothing.
    QCoro::Task<void> login();
    bool loginRunning() const { return loggingIn_; }
    // Opens the connection dialog over this screen.
    ModalLayer* configClick();

private:
    void startLogin();

    TextEditingController* matrController_;
    TextEditingController* senhaController_;
    TextEditingController* empresaController_;
    BaseTextField* matr_;
    BaseTextField* senha_;
    BaseTextField* empresa_;
    FlagCheckRow* keepSession_;
    QPushButton* login_;
    QPushButton* alterarSenha_;
    QPushButton* config_;
    QWidget* card_;
    LogoWidget* logo_;
    bool loggingIn_ = false;
};

}  // namespace morvane
