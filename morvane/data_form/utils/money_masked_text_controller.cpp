/*
 * Keeps a money amount as masked text plus a selection and re-masks after each change: setValue
 * stores the raw text, then applyTheMask strips it to digits and minus signs, reads those as cents
 * and writes the formatted amount through updateText, which also moves the cursor to fit. An
 * amount whose rounded whole part prints longer than twelve characters is replaced by the last
 * accepted one. bindTo mirrors this state into a QLineEdit both ways, with syncing_ keeping each
 * side's echo from re-entering the other.
 */
#include "morvane/data_form/utils/money_masked_text_controller.h"

#include <QLineEdit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "morvane/core/errors.h"
#include "morvane/core/number_text.h"

namespace morvane {
namespace {

// Separators and symbols go, so "1.234,56" becomes "123456".
QString onlyNumbers(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'-') out.append(c);
    }
    return out;
}

// Reads kept characters as cents. A leading "-" is the sign; a minus sign
// anywhere else (only editing inside a masked text puts one there) is dropped.
double readCents(QString kept) {
    // Example: "12-" becomes "-12", read as -0.12; "-12-" becomes "-12".
    if (kept.endsWith(u'-')) {
        if (kept.startsWith(u'-')) kept.chop(1);
        else kept = u'-' + kept.chopped(1);
    }
    const bool negative = kept.startsWith(u'-');
    QString digits = kept;
    digits.remove(u'-');
    if (digits.isEmpty()) return 0.0;
    while (digits.size() < 3) digits.prepend(u'0');
    const QByteArray text =
        (negative ? QByteArray("-") : QByteArray()) + digits.chopped(2).toLatin1() + '.' +
        digits.right(2).toLatin1();
    double out = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

}  // namespace

MoneyMaskedTextController::MoneyMaskedTextController(QString rightSymbolIn, QObject* parent)
    : TextEditingController(parent), rightSymbol(std::move(rightSymbolIn)) {
    if (!onlyNumbers(rightSymbol).isEmpty())
        throw ArgumentError("rightSymbol must not have numbers.");
    shouldApplyTheMask_ = true;
}

void MoneyMaskedTextController::setValue(const MaskedTextValue& v) {
    // Equal values stop here, which ends the loop of a re-masked value being set again.
    if (v == value_) return;
    const bool textChanged = v.text != value_.text;
    value_ = v;
    if (textChanged) storeText(v.text);
    emit valueChanged();
    applyTheMask();
}

void MoneyMaskedTextController::applyTheMask() {
    if (!shouldApplyTheMask_) return;
    const QString kept = onlyNumbers(value_.text);
    // Deleting every digit masks the text to the zero amount.
    updateValue(kept.isEmpty() ? 0.0 : readCents(kept));
}

void MoneyMaskedTextController::updateValue(std::optional<double> amount) {
    if (!amount) return;
    double a = *amount;
    bool tooLong = !std::isfinite(a);
    if (!tooLong) {
        char buf[400];
        const int n = std::snprintf(buf, sizeof buf, "%.0f", std::round(a));
        // The count includes a minus sign: 1e12 prints thirteen characters and is refused.
        tooLong = n > 12;
    }
    if (tooLong) {
        // Nothing accepted yet: fall back to zero rather than leave the text unmasked.
        a = lastValue_.value_or(0.0);
    } else {
        lastValue_ = a;
    }
    updateText(applyMask(a));
}

QString MoneyMaskedTextController::applyMask(double amount) {
    // -0,00 is kept: it is the state from which a negative amount is typed.
    const std::string grouped = groupedAmount(amount, '.', ',');
    return QString::fromLatin1(std::signbit(amount) ? "-" + grouped : grouped);
}

void MoneyMaskedTextController::updateText(const QString& masked) {
    if (value_.text == masked) return;
    // While the masked text is stored, applyTheMask returns at once, so the text being written is
    // not masked again.
    shouldApplyTheMask_ = false;
    value_ = newSelection(masked);
    storeText(masked);
    emit valueChanged();
    shouldApplyTheMask_ = true;
}

MaskedTextValue MoneyMaskedTextController::newSelection(const QString& newText) const {
    const int len = int(newText.size());
    const MaskedTextValue atEnd{newText, len, len};
    const MaskedTextValue& cur = value_;
    if (!cur.isCollapsed())
        return {newText, std::min(cur.base, len), std::min(cur.extent, len)};
    // A cursor at the end of the old text stays at the end of the new one.
    if (cur.base == cur.text.size()) return atEnd;

    const std::optional<int64_t> whole = parseWholeNumber(cur.text.toStdString());
    if (!whole) return atEnd;
    // n is how many characters the old text exceeds the plain decimal form of its parsed whole
    // number; on four characters an n of 2 is taken as 1.
    int n = int(cur.text.size()) - int(QString::number(*whole).size());
    if (n == 2 && cur.text.size() == 4) n = 1;
    if (n > cur.base) return atEnd;
    // The characters between n and the old cursor are looked for in the new text.
    const QString p = cur.text.mid(n, cur.base - n);
    if (p.isEmpty()) return {newText, std::min(1, len), std::min(1, len)};
    int k = 0, b = 1;
    // Matches p in order as a subsequence: p "12" in "0,12" matches at indexes 2 and 3, so the
    // cursor lands at 4.
    for (int j = 0; j < len && k < p.size(); ++j) {
        if (newText[j] == p[k]) {
            ++k;
            b = j + 1;
        }
    }
    return {newText, b, b};
}

double MoneyMaskedTextController::numberValue() const {
    // The same reading as the mask uses, so "1.234,56" gives 1234.56.
    return readCents(onlyNumbers(value_.text));
}

void MoneyMaskedTextController::pushToEdit() {
    if (!edit_) return;
    // Setting the edit's text moves its cursor and emits cursorPositionChanged; syncing_ makes
    // pullFromEdit ignore that echo.
    syncing_ = true;
    if (edit_->text() != value_.text) edit_->setText(value_.text);
    if (value_.isCollapsed()) edit_->setCursorPosition(value_.base);
    else edit_->setSelection(value_.base, value_.extent - value_.base);
    syncing_ = false;
}

void MoneyMaskedTextController::pullFromEdit() {
    if (!edit_ || syncing_) return;
    const int cursor = edit_->cursorPosition();
    MaskedTextValue v{edit_->text(), cursor, cursor};
    if (edit_->hasSelectedText()) {
        const int start = edit_->selectionStart();
        const int end = start + int(edit_->selectedText().size());
        // QLineEdit gives the selection as start and length; the base is the end opposite the
        // cursor.
        v.base = cursor == start ? end : start;  // the extent is where the cursor stands
    }
    // The valueChanged signals raised while masking are not pushed one by one; the single
    // pushToEdit below shows the final masked state.
    syncing_ = true;
    setValue(v);
    syncing_ = false;
    pushToEdit();
}

void MoneyMaskedTextController::bindTo(QLineEdit* edit) {
    edit_ = edit;
    // The edit is the connection's context, so the connection ends with the edit, and edit_
    // becomes null at the same time.
    connect(this, &MoneyMaskedTextController::valueChanged, edit, [this] {
        if (!syncing_) pushToEdit();
    });
    connect(edit, &QLineEdit::textEdited, this, &MoneyMaskedTextController::pullFromEdit);
    connect(edit, &QLineEdit::cursorPositionChanged, this, &MoneyMaskedTextController::pullFromEdit);
    connect(edit, &QLineEdit::selectionChanged, this, &MoneyMaskedTextController::pullFromEdit);
    pushToEdit();
}

}  // namespace morvane
