/*
 * Builds the outlined single-line input. BaseTextField holds a FieldFrame inside its margin, and
 * the frame holds a FieldLineEdit: the frame positions it and paints the rounded border, the label
 * and any error text around it. User edits go from the line edit's textEdited signal through the
 * input formatters and the optional controller, then back into the line edit, while lastText_
 * tracks the last accepted text. validate stores error_, which the frame reads for its height and
 * colours. Read-only text is fitted by shrinking the font and then eliding, and FieldLineEdit
 * draws the elided form.
 */
#include "morvane/data_form/base/base_text_field.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "morvane/constants/appearance.h"

namespace morvane {

namespace {

constexpr int kPadX = 12;        // text and label start
constexpr int kPadY = 16;        // above and below the text
constexpr int kMinOutline = 56;  // outlined input height at the default size
// The floating label is drawn at three quarters of the label size, e.g. 12 px for a 16 px label.
constexpr double kFloatScale = 0.75;
constexpr int kErrorPx = 12;
// QLineEdit keeps this much free on either side of its text.
constexpr int kLineEditMargin = 2;
// Below this a read-only text is elided rather than made smaller.
constexpr double kMinimumReadableSize = 14;

// Rounds px and clamps it to at least 1, so a zero or fractional size still gives a usable pixel
// font.
QFont pixelFont(const QFont& base, double px) {
    QFont f = base;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    return f;
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

// Only 0-9; unlike QChar::isDigit this rejects digits of other scripts.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

// The old value is ignored. The cursor becomes the number of digits kept before the old cursor, so
// it stays after the same digit: "1a23" with cursor 3 gives "123" with cursor 2.
InputFormatter digitsOnly() {
    return [](const TextEditingValue&, const TextEditingValue& value) {
        TextEditingValue out;
        for (int i = 0; i < value.text.size(); ++i) {
            if (isAsciiDigit(value.text[i])) {
                out.text.append(value.text[i]);
                if (i < value.cursor) ++out.cursor;
            }
        }
        return out;
    };
}

// Draws the outline and the label around the line edit it holds.
class FieldFrame : public QWidget {
public:
    explicit FieldFrame(BaseTextField* field) : QWidget(field), field_(field) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    double floatPx() const { return field_->labelSize() * kFloatScale; }
    // Half the floating label's line height, rounded up. The outline starts this far down, so a
    // floating label drawn centred on this line sits on the border.
    int topInset() const {
        return static_cast<int>(std::ceil(QFontMetricsF(pixelFont(font(), floatPx())).height() / 2));
    }
    int lineHeight() const {
        return QFontMetrics(pixelFont(font(), field_->options().fontSize)).height();
    }
    // Never under 56: a line height of 20 gives 20 + 32 = 52, so 56 is used.
    int outlineHeight() const { return std::max(kMinOutline, lineHeight() + 2 * kPadY); }
    // A 4 px gap plus one line of the error font, only while an error is set. validate calls
    // updateGeometry so that the fixed-height frame grows.
    int errorHeight() const {
        return field_->error_ ? 4 + QFontMetrics(pixelFont(font(), kErrorPx)).height() : 0;
    }

    // The vertical policy is Fixed, so this height is the frame's actual height; the 200 width is
    // only a preference.
    QSize sizeHint() const override {
        return {200, topInset() + outlineHeight() + errorHeight()};
    }
    QSize minimumSizeHint() const override { return {2 * kPadX + 20, sizeHint().height()}; }

    // Centres an edit of line height plus 4 inside the outline, then refits the text, since
    // fitting depends on the edit's width.
    void place() {
        const int editH = lineHeight() + 4;
        field_->edit_->setGeometry(kPadX, topInset() + (outlineHeight() - editH) / 2,
                                   std::max(0, width() - 2 * kPadX), editH);
        field_->fitText();
    }

    int labelRoom() const { return std::max(0, width() - 2 * kPadX); }

    // The label's own size, or smaller until it fits its room.
    QFont labelFont(bool floating) const {
        QFont f = pixelFont(font(), floating ? floatPx() : field_->labelSize());
        const QString& label = field_->options().label;
        const int room = labelRoom();
        // A label size already under kMinimumLabelSize is never grown. Otherwise the font steps
        // down one pixel at a time, no lower than 11, and shownLabel elides whatever still
        // overflows.
        const int smallest = std::min(f.pixelSize(), int(BaseTextField::kMinimumLabelSize));
        while (f.pixelSize() > smallest && QFontMetricsF(f).horizontalAdvance(label) > room)
            f.setPixelSize(f.pixelSize() - 1);
        return f;
    }
    // The label in `font` (labelFont's), elided when it still does not fit.
    QString shownLabel(const QFont& font) const {
        return QFontMetrics(font).elidedText(field_->options().label, Qt::ElideRight, labelRoom());
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    void paintEvent(QPaintEvent*) override {
        const Theme& theme = currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = field_->borderWidth();
        const int top = topInset();
        // Inset by half the pen width so the stroke stays inside the widget.
        const QRectF outline(w / 2, top + w / 2, width() - w, outlineHeight() - w);

        // An empty label never floats, so no gap is cut.
        const bool floating = field_->labelFloating() && !field_->options().label.isEmpty();
        const QFont labelF = labelFont(floating);
        const QString label = shownLabel(labelF);
        if (floating) {
            // The gap spans the label plus 4 px on each side and reaches just below the top
            // border. Clipping it out leaves the border unbroken except behind the label.
            const double gapW = QFontMetricsF(labelF).horizontalAdvance(label) + 2 * 4;
            QPainterPath clip;
            clip.addRect(QRectF(rect()));
            QPainterPath gap;
            gap.addRect(QRectF(kPadX - 4, 0, gapW, top + w + 1));
            p.setClipPath(clip.subtracted(gap));
        }
        p.setPen(QPen(field_->borderColor(), w));
        p.setBrush(Qt::NoBrush);
        const double radius = theme.inputBorder.radius;
        p.drawRoundedRect(outline, radius, radius);
        // Clipping is dropped so the label and error text are drawn in full.
        p.setClipping(false);

        if (!label.isEmpty()) {
            p.setPen(labelColor(theme));
            p.setFont(labelF);
            if (floating) {
                // A rect of height 2 * top, centred vertically, puts the label's middle on the
                // outline's top line.
                p.drawText(QRectF(kPadX, 0, width() - 2 * kPadX, 2 * top),
                           Qt::AlignLeft | Qt::AlignVCenter, label);
            } else {
                p.drawText(QRectF(kPadX, top, width() - 2 * kPadX, outlineHeight()),
                           Qt::AlignLeft | Qt::AlignVCenter, label);
            }
        }
        if (field_->error_) {
            p.setPen(theme.colors.error);
            p.setFont(pixelFont(font(), kErrorPx));
            p.drawText(QRectF(kPadX, top + outlineHeight() + 4, width() - 2 * kPadX, errorHeight()),
                       Qt::AlignLeft | Qt::AlignTop, *field_->error_);
        }
    }

private:
    // Disabled wins over error, and error wins over focus, in the same order as borderColor.
    QColor labelColor(const Theme& theme) const {
        if (!field_->edit_->isEnabled()) return withAlpha(theme.colors.onSurface, 0.38);
        if (field_->error_) return theme.colors.error;
        if (field_->edit_->hasFocus()) return theme.colors.primary;
        return theme.colors.onSurfaceVariant;
    }

    BaseTextField* field_;
};

namespace {

// Repaints the frame when the line edit gains or loses the focus.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QWidget* frame, QObject* parent) : QObject(parent), frame_(frame) {}

protected:
    // EnabledChange is watched too, since label and border colours depend on it. The event is
    // passed on and never consumed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
            event->type() == QEvent::EnabledChange)
            frame_->update();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* frame_;
};

}  // namespace

// The label keeps the font size unless half of it exceeds 16: 16 gives 16, 40 gives 20.
double BaseTextField::labelSizeFor(double fontSize) {
    const double half = fontSize / 2;
    return half > 16 ? half : fontSize;
}

QColor BaseTextField::idleBorderColorFor(const QColor& color, const Theme& theme) {
    // Only an all-zero rgba is replaced; a transparent non-black colour such as 0x00FFFFFF is used
    // as given.
    return color.rgba() == 0x00000000u ? theme.colors.onSurface : color;
}

// The frame is added through setChild after the line edit exists. Both the field and the frame
// proxy focus to the line edit.
BaseTextField::BaseTextField(Options options, QWidget* parent)
    : BaseWidget(nullptr, parent), options_(std::move(options)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frame_ = new FieldFrame(this);
    edit_ = new FieldLineEdit(frame_);
    edit_->setFrame(false);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit_->setAccessibleName(options_.label);
    // Parented to the field, so it is deleted with it.
    edit_->installEventFilter(new FocusWatcher(frame_, this));
    setFocusProxy(edit_);
    frame_->setFocusProxy(edit_);
    setChild(frame_);

    if (options_.obscureText) edit_->setEchoMode(QLineEdit::Password);
    edit_->setReadOnly(options_.readOnly);
    if (options_.enabled.has_value()) edit_->setEnabled(*options_.enabled);
    // Only input-method hints are set; Text or no type leaves the defaults, and nothing filters
    // keystrokes here.
    if (options_.keyboardType == KeyboardType::Number)
        edit_->setInputMethodHints(Qt::ImhDigitsOnly);
    else if (options_.keyboardType == KeyboardType::Phone)
        edit_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    else if (options_.keyboardType == KeyboardType::Email)
        edit_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    else if (options_.keyboardType == KeyboardType::Url)
        edit_->setInputMethodHints(Qt::ImhUrlCharactersOnly);

    // Held in a QPointer, so a controller deleted by its owner reads as null afterwards.
    controller_ = options_.controller;
    if (controller_) {
        edit_->setText(controller_->text());
        connect(controller_, &TextEditingController::textChanged, this, [this](const QString& t) {
            // Setting only on a difference keeps the cursor in place when the change came from
            // this field's own edit.
            if (edit_->text() != t) edit_->setText(t);
            lastText_ = t;
            frame_->update();
        });
    } else if (options_.initialValue) {
        edit_->setText(*options_.initialValue);
    }
    // A cursor at 0 shows a long text from its start.
    edit_->setCursorPosition(0);
    lastText_ = edit_->text();

    // textEdited fires only for user edits, not for setText, so formatters and onChanged never run
    // for programmatic changes; textChanged covers both.
    connect(edit_, &QLineEdit::textEdited, this, &BaseTextField::onUserEdit);
    connect(edit_, &QLineEdit::textChanged, frame_, qOverload<>(&QWidget::update));
    connect(edit_, &QLineEdit::textChanged, this, &BaseTextField::fitText);
    connect(edit_, &QLineEdit::returnPressed, this, &BaseTextField::onReturn);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &BaseTextField::applyTheme);
    applyTheme();
}

// The line edit gets a transparent, borderless style so only the frame's outline shows. HexArgb
// keeps the alpha of the text colour.
void BaseTextField::applyTheme() {
    const Theme& theme = currentTheme();
    const QColor text = theme.colors.onSurface;
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; "
                                        "padding: 0; color: %1; selection-background-color: %2; "
                                        "selection-color: %3; }")
                             .arg(text.name(QColor::HexArgb), theme.colors.primary.name(),
                                  theme.colors.onPrimary.name()));
    frame_->updateGeometry();
    frame_->place();
    frame_->update();
}

// 16 gives 14 and 40 gives 20. A size at or under 14 is never shrunk: 10 gives 10.
double BaseTextField::minimumFontSize(double fontSize) {
    return std::min(fontSize, std::max(kMinimumReadableSize, fontSize / 2));
}

int BaseTextField::textRoom() const { return std::max(0, edit_->width() - 2 * kLineEditMargin); }

// Editable inputs always get fontSize and no elided form; only read-only ones shrink and then
// elide.
void BaseTextField::fitText() {
    QFont f = pixelFont(font(), options_.fontSize);
    std::optional<QString> elided;
    if (options_.readOnly) {
        const QString text = edit_->displayText();
        const int room = textRoom();
        // One pixel more for the cursor the line edit keeps room for.
        auto fits = [&](const QFont& g) {
            return std::ceil(QFontMetricsF(g).horizontalAdvance(text)) + 1 <= room;
        };
        const int smallest =
            std::max(1, static_cast<int>(std::lround(minimumFontSize(options_.fontSize))));
        while (f.pixelSize() > smallest && !fits(f)) f.setPixelSize(f.pixelSize() - 1);
        // Even at the smallest size the text overflows, so the elided form is drawn instead.
        if (!fits(f)) elided = QFontMetrics(f).elidedText(text, Qt::ElideRight, room);
    }
    // fitText runs on every text change and resize, so the font is set only when it differs.
    if (edit_->font() != f) edit_->setFont(f);
    edit_->setElided(elided);
}

QString BaseTextField::shownText() const { return edit_->elided().value_or(edit_->displayText()); }
bool BaseTextField::isElided() const { return edit_->elided().has_value(); }
QFont BaseTextField::labelFont() const { return frame_->labelFont(labelFloating()); }
int BaseTextField::labelRoom() const { return frame_->labelRoom(); }
QString BaseTextField::shownLabel() const { return frame_->shownLabel(labelFont()); }

void FieldLineEdit::setElided(std::optional<QString> shown) {
    if (shown == elided_) return;
    elided_ = std::move(shown);
    update();
}

void FieldLineEdit::paintEvent(QPaintEvent* event) {
    // Without an elided form the line edit paints as usual. With one, only that text is drawn,
    // inset by the same 2 px margin.
    if (!elided_) return QLineEdit::paintEvent(event);
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect().adjusted(kLineEditMargin, 0, -kLineEditMargin, 0),
               Qt::AlignLeft | Qt::AlignVCenter, *elided_);
}

void BaseTextField::setText(const QString& text) {
    // With a controller, the edit is updated through its textChanged handler, which may carry a
    // rewritten text, so lastText_ is read back from the edit. onChanged is not called.
    if (controller_)
        controller_->setText(text);
    else
        edit_->setText(text);
    lastText_ = edit_->text();
}

void BaseTextField::requestFocus() { edit_->setFocus(Qt::OtherFocusReason); }

void BaseTextField::onUserEdit(const QString& text) {
    // The previous cursor is not tracked, so the old value puts it at the end.
    TextEditingValue oldValue{lastText_, static_cast<int>(lastText_.size())};
    TextEditingValue value{text, edit_->cursorPosition()};
    // Formatters run in order, each receiving the previous one's result.
    for (const auto& formatter : options_.inputFormatters) value = formatter(oldValue, value);
    // Typing "a" into "12" with digitsOnly gives "12" with cursor 2. The edit is reset, and
    // because the text matches lastText_, onChanged is not called.
    if (value.text != text) {
        edit_->setText(value.text);
        // The cursor is clamped because a formatter may return any value.
        edit_->setCursorPosition(std::clamp(value.cursor, 0, static_cast<int>(value.text.size())));
    }
    const bool changed = value.text != lastText_;
    lastText_ = value.text;
    if (controller_) {
        controller_->setText(value.text);
        // A controller may rewrite what it stores (masks).
        if (edit_->text() != controller_->text()) edit_->setText(controller_->text());
        lastText_ = edit_->text();
    }
    // Reports the edit's final text, after any controller rewrite. It fires only when the
    // formatted text differs from the last accepted one.
    if (changed && options_.onChanged) options_.onChanged(edit_->text());
}

void BaseTextField::onReturn() {
    // Captured before the focus moves, so onFieldSubmitted gets the text as it was when Enter was
    // pressed.
    const QString text = edit_->text();
    if (options_.textInputAction == TextInputAction::Next)
        focusNextInput();
    else
        edit_->clearFocus();
    if (options_.onFieldSubmitted) options_.onFieldSubmitted(text);
}

void BaseTextField::focusNextInput() {
    // Walks the focus chain from the line edit until it comes back round. The first tab-focusable,
    // visible, enabled widget in the same window without a focus proxy gets the focus, so another
    // field's line edit is chosen over its wrapper. If there is none, the focus stays.
    for (QWidget* w = edit_->nextInFocusChain(); w && w != edit_; w = w->nextInFocusChain()) {
        if (w->window() == edit_->window() && (w->focusPolicy() & Qt::TabFocus) &&
            w->isVisibleTo(window()) && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void BaseTextField::showEvent(QShowEvent* event) {
    BaseWidget::showEvent(event);
    // autofocused_ limits this to the first show.
    if (options_.autofocus && !autofocused_) {
        autofocused_ = true;
        edit_->setFocus(Qt::OtherFocusReason);
    }
}

QColor BaseTextField::idleBorderColor() const {
    return idleBorderColorFor(options_.color, currentTheme());
}

QColor BaseTextField::borderColor() const {
    const Theme& theme = currentTheme();
    // Disabled uses 12% of on-surface; then error, then focus, then the idle colour.
    if (!edit_->isEnabled()) return withAlpha(theme.colors.onSurface, 0.12);
    if (error_) return theme.colors.error;
    if (edit_->hasFocus()) return theme.colors.primary;
    return idleBorderColor();
}

double BaseTextField::borderWidth() const {
    // 2 px only while focused and enabled; otherwise the theme width.
    return edit_->isEnabled() && edit_->hasFocus() ? 2.0 : currentTheme().inputBorder.width;
}

// Floats while focused or non-empty; painting also requires a non-empty label.
bool BaseTextField::labelFloating() const { return edit_->hasFocus() || !edit_->text().isEmpty(); }

bool BaseTextField::validate() {
    // Without a validator the error is cleared. The error line changes the frame's height, hence
    // updateGeometry.
    error_ = options_.validator ? options_.validator(edit_->text()) : std::nullopt;
    frame_->updateGeometry();
    frame_->update();
    return !error_.has_value();
}

}  // namespace morvane
