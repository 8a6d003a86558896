/*
 * Formats money and quantities and builds the scanning panel from the controller's state. The
 * panel is built once: a DataForm around a column holding the bar-code field, then a product block
 * with the description and four reusable RowProductPrice rows. Each rebuild resets the form's
 * model, shows or hides the bar-code field, and refills the rows from the controller's product and
 * price records, hiding the block when there is no product. A ScanFocus object keeps the keyboard
 * on the bar-code field.
 */
#include "lumivo/app/lumivo/left_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "lumivo/app/controller/lumivo_controller.h"
#include "lumivo/app/lumivo/orientation.h"
#include "lumivo/app/lumivo/scan_focus.h"
#include "morvane/core/number_text.h"
#include "morvane/data_form/base/base_text_field.h"
#include "morvane/data_form/data_form.h"
#include "morvane/data_form/data_text_field.h"

namespace lumivo {

QString moneyText(double amount) {
    if (!std::isfinite(amount)) return QString();  // no amount rather than "inf,inf"
    const std::string digits = morvane::groupedAmount(amount, '.', ',');
    // The zero test looks at the printed digits, not at the amount: an amount that prints only
    // zeros and separators, such as a tiny negative one, gets no sign. signbit also sees -0.0,
    // which this test then leaves unsigned.
    const bool zero = digits.find_first_not_of("0.,") == std::string::npos;
    const bool negative = std::signbit(amount) && !zero;
    return QStringLiteral("R$ ") + (negative ? QStringLiteral("-") : QString()) +
           QString::fromStdString(digits);
}

QString quantityText(double quantity) {
    if (!std::isfinite(quantity)) return QString();
    // Every digit of the whole part, also beyond the 64-bit range; a part
    // that truncates to zero shows as 0, never -0.
    const double whole = std::trunc(quantity);
    if (whole == 0) return QStringLiteral("0");
    // 400 chars hold any finite double in fixed form with no decimals, since the largest has 309
    // digits, plus a sign.
    char buf[400];
    // Example: -3.7 truncates to -3 and prints "-3"; 1e20 prints all 21 digits.
    auto r = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

namespace {

// Builds a display-only field. Both the field and its line edit refuse focus, so a tap on a price
// never takes the keyboard from the bar-code field.
morvane::BaseTextField* readOnlyField(const QString& label, const QString& value, double fontSize,
                                      QColor color = QColor::fromRgba(0)) {
    morvane::BaseTextField::Options o;
    o.label = label;
    o.readOnly = true;
    o.initialValue = value;
    o.fontSize = fontSize;
    o.color = color;
    auto* f = new morvane::BaseTextField(std::move(o));
    f->setFocusPolicy(Qt::NoFocus);
    f->lineEdit()->setFocusPolicy(Qt::NoFocus);
    return f;
}

const QColor kGreen = QColor(0x2e, 0x7d, 0x32);

}  // namespace

// ---- RowProductPrice ------------------------------------------------------------

RowProductPrice::RowProductPrice(double quant, double valor, QWidget* parent)
    : QWidget(parent), quant_(quant), valor_(valor) {
    // The total is computed once and shared by both Total fields. totalInRow_ sits in the
    // landscape row and totalBelow_ sits under it in larger type for portrait; applyOrientation
    // shows exactly one of them.
    const QString total = moneyText(valor * quant);
    quantidade_ = readOnlyField(QStringLiteral("Quantidade"), quantityText(quant), 25);
    valorUnidade_ =
        readOnlyField(QStringLiteral("Valor da Unidade"), moneyText(valor), 25, kGreen);
    totalInRow_ = readOnlyField(QStringLiteral("Total"), total, 25);
    totalBelow_ = readOnlyField(QStringLiteral("Total"), total, 30);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(quantidade_, 1);
    row->addWidget(valorUnidade_, 1);
    row->addWidget(totalInRow_, 1);
    column->addLayout(row);
    column->addWidget(totalBelow_);
    // The watcher re-applies the layout on show, on reparenting and on window resizes; the direct
    // call sets it for the current window before any of those happen.
    new OrientationWatcher(this, [this](bool l) { applyOrientation(l); });
    applyOrientation(isLandscape(this));
}

void RowProductPrice::setValues(double quant, double valor, std::optional<qint64> wholeQuant) {
    quant_ = quant;
    valor_ = valor;
    const QString total = moneyText(valor * quant);
    // A whole-number quantity prints exactly from the integer. Otherwise quantityText truncates
    // the double: 2.5 shows as 2, while the total still uses 2.5.
    quantidade_->setText(wholeQuant ? QString::number(*wholeQuant) : quantityText(quant));
    valorUnidade_->setText(moneyText(valor));
    totalInRow_->setText(total);
    totalBelow_->setText(total);
}

morvane::BaseTextField* RowProductPrice::totalField() const {
    // Follows landscape_, so it returns the Total field that applyOrientation made visible.
    return landscape_ ? totalInRow_ : totalBelow_;
}

void RowProductPrice::applyOrientation(bool landscape) {
    landscape_ = landscape;
    totalInRow_->setVisible(landscape);
    totalBelow_->setVisible(!landscape);
}

// ---- LumivoLeftPanel --------------------------------------------------------------

LumivoLeftPanel::LumivoLeftPanel(QWidget* parent) : QFrame(parent) {
    LumivoController& c = LumivoControllerProvider::of(this, &LumivoLeftPanel::rebuild);
    setObjectName(QStringLiteral("lumivoCard"));
    setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    form_ = new morvane::DataForm(c.prod, true, this);
    outer->addWidget(form_);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    form_->setChild(column);

    morvane::BaseTextField::Options o;
    o.label = QStringLiteral("Código de Barras");
    o.controller = &c.codigoController;
    o.autofocus = true;
    o.inputFormatters.push_back(morvane::digitsOnly());
    // A guarded pointer: the submit handler checks it, so a scan that arrives after the controller
    // is gone does nothing.
    QPointer<LumivoController> ctrl(&c);
    o.onFieldSubmitted = [this, ctrl](const QString& text) {
        // The next scan replaces this code rather than joining it, even
        // while a product without price rows keeps the field on the page.
        // Setting the text anew drops the undo history, which would
        // otherwise keep every key of back-to-back scans for good.
        barcode_->lineEdit()->setText(text);
        barcode_->lineEdit()->selectAll();
        if (ctrl) ctrl->submit(text);
    };
    barcode_ = new morvane::BaseTextField(std::move(o), column);
    layout->addWidget(barcode_);
    // Parented to the line edit. It pulls the focus back to the field after other widgets in this
    // window take it, and sends key presses from non-text widgets of the window to the field.
    new ScanFocus(barcode_->lineEdit());
    connect(&c.codigoFocus, &FocusHandle::focusRequested, barcode_, [this] {
        // Only a field shown within its window takes the request, so a field hidden by rebuild
        // does not take the focus back.
        if (barcode_->isVisibleTo(window())) barcode_->requestFocus();
    });

    product_ = new QWidget(column);
    auto* productLayout = new QVBoxLayout(product_);
    productLayout->setContentsMargins(0, 0, 0, 0);
    productLayout->setSpacing(0);
    description_ = new morvane::DataTextField("produto", product_);
    // Nothing but the bar-code field takes the keyboard on this page.
    description_->field()->lineEdit()->setFocusPolicy(Qt::NoFocus);
    productLayout->addWidget(description_);
    productLayout->addWidget(makeSeparator());
    // Row 0 is the one-unit price and rows 1 to 3 are the price records. rebuild shows at most
    // three records, so four rows are enough.
    for (int i = 0; i < 4; ++i) {
        rows_.append(new RowProductPrice(0, 0, product_));
        productLayout->addWidget(rows_.last());
    }
    layout->addWidget(product_);
    rebuild();
}

QList<RowProductPrice*> LumivoLeftPanel::rows() const {
    QList<RowProductPrice*> out;
    // Visibility is checked relative to the panel, so the list is right even before the panel
    // itself is shown. A hidden product block gives an empty list.
    if (product_->isVisibleTo(this))
        for (RowProductPrice* r : rows_)
            if (r->isVisibleTo(this)) out.append(r);
    return out;
}

void LumivoLeftPanel::rebuild() {
    LumivoController& c = LumivoControllerProvider::of(this);
    // The form takes the current product first, also when that product is null.
    form_->setModel(c.prod);

    // The field is hidden only when precosMarcador's text is exactly "1".
    const bool hidden = c.precosMarcador.text() == QStringLiteral("1");
    barcode_->setVisible(!hidden);
    if (!hidden) {
        barcode_->requestFocus();
    } else if (barcode_->lineEdit()->hasFocus()) {
        // With nothing else to take it, a hidden field would keep the focus
        // and take a scan that the page does not show.
        barcode_->lineEdit()->clearFocus();
    }

    if (!c.prod) {
        product_->hide();
        return;
    }
    description_->build();
    // Row 0 shows one unit at getPVend(), so its total equals that value.
    rows_[0]->setValues(1, c.getPVend());
    rows_[0]->show();
    // Example: five price records show rows 1 to 3 with the first three records; one record shows
    // row 1 and hides rows 2 and 3.
    const size_t shown = std::min<size_t>(3, c.precos.size());
    for (size_t i = 0; i < 3; ++i) {
        RowProductPrice* r = rows_[int(i) + 1];
        r->setVisible(i < shown);
        if (i >= shown) continue;
        // A record without quantidade counts as one unit, and one without precopromocional gets a
        // unit value of 0.
        const auto& p = c.precos[i];
        // The record's own whole number for the text: a double does not hold
        // every 64-bit quantity.
        r->setValues(p->quantidade ? double(*p->quantidade) : 1.0,
                     p->precopromocional.value_or(0.0),
                     p->quantidade ? std::optional<qint64>(*p->quantidade) : std::nullopt);
    }
    product_->show();
}

}  // namespace lumivo
