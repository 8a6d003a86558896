#pragma once
// The text of an input, owned by the screen that creates it, so the text
// outlives rebuilds of the input and can be read or set from outside.

#include <QObject>
#include <QString>

namespace morvane {

class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(QObject* parent = nullptr);
    explicit TextEditingController(const QString& text, QObject* parent = nullptr);

    QString text() const { return text_; }
    // Subclasses may rewrite the text (masks); the input shows what is stored.
    virtual void setText(const QString& text);
    void clear() { setText(QString()); }

signals:
    void textChanged(const QString& text);

protected:
    // Stores and notifies without any rewriting.
    void storeText(const QString& text);

private:
    QString text_;
};

}  // namespace morvane
