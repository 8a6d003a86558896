#pragma once
// The connection dialog: the server's address and port, the SSL flag, and a
// test of the connection.

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "morvane/data_form/base/base_text_field.h"
#include "morvane/data_form/base/text_editing_controller.h"
#include "morvane/layout/flag_check_row.h"

namespace morvane {

class ModalLayer;

class PreConfig : public QWidget {
    Q_OBJECT
public:
    explicit PreConfig(QWidget* parent = nullptr);

    // Opens a new dialog as a modal layer over `over`.
    static ModalLayer* open(QWidget* over);

    // Preference key and its controller, "ip" first.
    const std::vector<std::pair<QString, TextEditingController*>>& controllers() const {
        return controllers_;
    }
    BaseTextField* ipField() const { return ip_; }
    BaseTextField* portField() const { return port_; }
    FlagCheckRow* sslRow() const { return ssl_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }

    // Writes "ip" and "port" as typed (not awaited).
    void saveStep();
    // Saves, asks the server for its version and shows it as an information
    // message. Never fails.
    QCoro::Task<void> testConnection();
    void switchUseSSLOnChanged(bool value);

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applyTheme();

    std::vector<std::pair<QString, TextEditingController*>> controllers_;
    BaseTextField* ip_;
    BaseTextField* port_;
    FlagCheckRow* ssl_;
    QPushButton* test_;
    QPushButton* cancel_;
    QPushButton* save_;
    QWidget* title_;
    QWidget* appTitle_;
};

}  // namespace morvane
