#pragma once
// The texts a screen shows its user, and the English words among them. The
// kiosk speaks Brazilian Portuguese only; a few names are the system's own
// ("Login", "Logout", "WEB Service") and are not looked for.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include "morvane/data_form/base/base_text_field.h"
#include "morvane/overlay/loading_overlay.h"

namespace lumivo::testing {

// Words that only English would put on a screen like these.
inline const QSet<QString>& englishWords() {
    static const QSet<QString> words = {
        "the",      "is",      "are",       "not",     "valid",    "invalid",  "server",
        "address",  "port",    "error",     "failed",  "failure",  "loading",  "please",
        "cancel",   "save",    "settings",  "password", "user",    "username", "connection",
        "connect",  "host",    "timeout",   "unknown", "refused",  "found",    "product",
        "price",    "quantity", "store",    "barcode", "network",  "request",  "reply",
        "unit",     "value",   "enable",    "of",      "to",       "and",      "for",
        "with",     "from",    "this",      "that",    "cannot",   "could",    "must",
        "be",       "has",     "have",      "was",     "an",       "or",       "in",
        "on",       "off",     "yes",       "search",  "code",     "database", "remember",
        "change",   "version", "description", "empty", "retry",   "wait",     "loaded",
    };
    return words;
}

inline QStringList englishIn(const QString& text) {
    QStringList found;
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    for (const QString& w : text.split(nonLetters, Qt::SkipEmptyParts))
        if (englishWords().contains(w.toLower())) found << w;
    return found;
}

// Labels, button texts, field labels and placeholders of what is on show
// under `root`, the window title, and the overlay's text.
inline QStringList shownTexts(QWidget* root) {
    QStringList texts{root->window()->windowTitle()};
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisible()) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* f = qobject_cast<morvane::BaseTextField*>(w)) texts << f->options().label;
        if (auto* e = qobject_cast<QLineEdit*>(w)) texts << e->placeholderText();
        if (auto* o = qobject_cast<morvane::LoadingOverlay*>(w)) texts << o->text();
    }
    texts.removeAll(QString());
    return texts;
}

}  // namespace lumivo::testing
