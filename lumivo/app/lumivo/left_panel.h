#pragma once
// The scanning side of the page: the bar-code field, the description and the
// price rows.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace morvane {
class BaseTextField;
class DataForm;
class DataTextField;
}

namespace lumivo {

// "R$ 1.234,50": grouped in threes, two decimals, "-" after "R$ " when
// negative; an amount that rounds to zero carries no sign; the empty text
// for an amount that is not finite.
QString moneyText(double amount);
// The quantity truncated to a whole number, every digit of it; the empty
// text for a quantity that is not finite.
QString quantityText(double quantity);

class RowProductPrice : public QWidget {
    Q_OBJECT
public:
    RowProductPrice(double quant, double valor, QWidget* parent = nullptr);

    // Shows another row in place: the page reuses its rows from scan to scan.
    // A row from a record's whole-number quantity shows that number itself;
    // `quant` still makes the total.
    void setValues(double quant, double valor, std::optional<qint64> wholeQuant = std::nullopt);
    double quant() const { return quant_; }
    double valor() const { return valor_; }
    morvane::BaseTextField* quantidadeField() const { return quantidade_; }
    morvane::BaseTextField* valorField() const { return valorUnidade_; }
    // The "Total" field in use for the current orientation.
    morvane::BaseTextField* totalField() const;
    bool landscape() const { return landscape_; }

private:
    void applyOrientation(bool landscape);
    double quant_, valor_;
    morvane::BaseTextField* quantidade_;
    morvane::BaseTextField* valorUnidade_;
    morvane::BaseTextField* totalInRow_;
    morvane::BaseTextField* totalBelow_;
    bool landscape_ = true;
};

class LumivoLeftPanel : public QFrame {
    Q_OBJECT
public:
    explicit LumivoLeftPanel(QWidget* parent = nullptr);

    morvane::BaseTextField* barcodeField() const { return barcode_; }
    morvane::DataForm* form() const { return form_; }
    // The rows on show: the one-unit row, then up to three quantity rows.
    QList<RowProductPrice*> rows() const;
    morvane::DataTextField* description() const { return description_; }

    void rebuild();

private:
    morvane::DataForm* form_;
    morvane::BaseTextField* barcode_;
    // Built once and refilled: creating the fields on every scan costs more
    // than the two requests on a fast network.
    QWidget* product_;
    morvane::DataTextField* description_;
    QList<RowProductPrice*> rows_;
};

}  // namespace lumivo
