// The money mask controller on any sequence of edits: a text with a cursor
// or selection as the user leaves it, a text set by code, or an amount given
// by code. After each edit the controller must show what the masking rules
// give, worked out here step by step apart from the controller: the amount
// read from the kept digits and signs, the length limit, the mask itself and
// the cursor placement.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/money_reference.h"
#include "morvane/data_form/utils/money_masked_text_controller.h"

using namespace lumivo::fuzz;
using morvane::MaskedTextValue;
using morvane::MoneyMaskedTextController;

namespace {

std::string show(const MaskedTextValue& v) {
    return "\"" + printable(v.text.toStdString()) + "\" [" + std::to_string(v.base) + "," +
           std::to_string(v.extent) + "]";
}

// The controller as the rules describe it.
struct Model {
    MaskedTextValue value;
    std::optional<double> lastValue;

    static QString onlyNumbers(const QString& text) {
        QString out;
        for (QChar c : text)
            if ((c >= u'0' && c <= u'9') || c == u'-') out += c;
        return out;
    }

    // The kept characters as cents. A minus sign last moves to the front (or
    // goes when one is there already); any other minus sign but a leading
    // one is dropped.
    static double readAmount(QString kept) {
        if (kept.isEmpty()) return 0.0;
        if (kept.back() == u'-') {
            kept.chop(1);
            if (!kept.startsWith(u'-')) kept.prepend(u'-');
        }
        const bool negative = kept.startsWith(u'-');
        QString digits;
        for (QChar c : kept)
            if (c != u'-') digits += c;
        if (digits.isEmpty()) return 0.0;
        while (digits.size() < 3) digits.prepend(u'0');
        const QString text = (negative ? QStringLiteral("-") : QString()) + digits.chopped(2) + u'.' +
                             digits.right(2);
        bool ok = false;
        const double out = text.toDouble(&ok);
        FUZZ_CHECK(ok, "model reads no amount from " + text.toStdString());
        return out;
    }

    static QString mask(double amount) {
        return (std::signbit(amount) ? QStringLiteral("-") : QString()) + referenceGrouped(amount);
    }

    // An optional sign, then decimal digits, in the 64-bit range.
    static std::optional<long long> wholeNumber(const QString& text) {
        static const QRegularExpression form(QStringLiteral("\\A[+-]?[0-9]+\\z"));
        if (!form.match(text).hasMatch()) return std::nullopt;
        bool ok = false;
        const long long n = text.toLongLong(&ok, 10);
        if (!ok) return std::nullopt;
        return n;
    }

    MaskedTextValue newSelection(const QString& newText) const {
        const int len = int(newText.size());
        const MaskedTextValue atEnd{newText, len, len};
        const MaskedTextValue& cur = value;
        if (cur.base != cur.extent)
            return {newText, std::min(cur.base, len), std::min(cur.extent, len)};
        if (cur.base == cur.text.size()) return atEnd;
        const auto whole = wholeNumber(cur.text);
        if (!whole) return atEnd;
        int n = int(cur.text.size()) - int(QString::number(*whole).size());
        if (n == 2 && cur.text.size() == 4) n = 1;
        if (n > cur.base) return atEnd;
        const QString p = cur.text.mid(n, cur.base - n);
        if (p.isEmpty()) return {newText, std::min(1, len), std::min(1, len)};
        int k = 0, b = 1;
        for (int j = 0; j < len && k < p.size(); ++j) {
            if (newText[j] == p[k]) {
                ++k;
                b = j + 1;
            }
        }
        return {newText, b, b};
    }

    void updateValue(double amount) {
        const bool tooLong =
            !std::isfinite(amount) || QString::number(std::round(amount), 'f', 0).size() > 12;
        if (tooLong) amount = lastValue.value_or(0.0);
        else lastValue = amount;
        const QString masked = mask(amount);
        if (value.text == masked) return;
        value = newSelection(masked);
    }

    void setValue(const MaskedTextValue& v) {
        if (v == value) return;
        value = v;
        updateValue(readAmount(onlyNumbers(v.text)));
    }
};

// Reads the edits of one input.
struct Reader {
    const uint8_t* p;
    size_t n;
    bool more() const { return n > 0; }
    uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    QString text() {
        const size_t len = std::min<size_t>(byte(), n);
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(len));
        p += len;
        n -= len;
        return t;
    }
    double real() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
};

void checkShown(const MoneyMaskedTextController& c, const Model& m, const std::string& step) {
    static const QRegularExpression masked(
        QStringLiteral("\\A-?(0|[1-9][0-9]{0,2}(\\.[0-9]{3})*),[0-9]{2}\\z"));
    const MaskedTextValue& v = c.value();
    FUZZ_CHECK(v == m.value, step + ": shows " + show(v) + ", the rules give " + show(m.value));
    FUZZ_CHECK(c.text() == v.text, step);
    FUZZ_CHECK(c.lastValue() == m.lastValue, step);
    FUZZ_CHECK(v.base >= 0 && v.extent >= 0 && v.base <= v.text.size() && v.extent <= v.text.size(),
               step + ": " + show(v));
    if (m.lastValue || !v.text.isEmpty()) {
        FUZZ_CHECK(masked.match(v.text).hasMatch(), step + ": not masked " + show(v));
        QString plain = v.text;
        plain.remove(u'.').replace(u',', u'.');
        FUZZ_CHECK(c.numberValue() == plain.toDouble(), step + ": numberValue of " + show(v));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MoneyMaskedTextController c;
    Model m;
    Reader in{data, size};
    for (int step = 0; in.more() && step < 64; ++step) {
        std::string what;
        switch (in.byte() % 3) {
            case 0: {  // the user leaves a text with a cursor or a selection
                MaskedTextValue v;
                const uint8_t base = in.byte(), extent = in.byte();
                v.text = in.text();
                v.base = base % (v.text.size() + 1);
                v.extent = extent % (v.text.size() + 1);
                what = "edit to " + show(v);
                c.setValue(v);
                m.setValue(v);
                break;
            }
            case 1: {  // code sets the text
                const QString t = in.text();
                what = "setText \"" + printable(t.toStdString()) + "\"";
                c.setText(t);
                m.setValue({t, int(t.size()), int(t.size())});
                break;
            }
            default: {  // code gives an amount
                const double a = in.real();
                what = "updateValue " + QString::number(a, 'g', 17).toStdString();
                c.updateValue(a);
                m.updateValue(a);
                break;
            }
        }
        checkShown(c, m, "step " + std::to_string(step) + " " + what);
    }
    return 0;
}
