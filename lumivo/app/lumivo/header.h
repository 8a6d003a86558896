#pragma once
// The page header: the library's logo, the store and price-table labels and
// the company's central logo.

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "morvane/http_client.h"

namespace lumivo {

class ObservableText;

// A moving bar while the text is empty, the text once it is known.
class ListenableText : public QWidget {
    Q_OBJECT
public:
    ListenableText(ObservableText* text, int barWidth, QWidget* parent = nullptr);
    QProgressBar* bar() const { return bar_; }
    QLabel* label() const { return label_; }

private:
    void refresh();
    QPointer<ObservableText> text_;
    QProgressBar* bar_;
    QLabel* label_;
};

class HeaderColumn : public QWidget {
    Q_OBJECT
public:
    HeaderColumn(const QString& title, ObservableText* text, int barWidth, bool caption,
                 QWidget* parent = nullptr);
    ListenableText* text() const { return text_; }

private:
    ListenableText* text_;
};

class HeaderText : public HeaderColumn {
    Q_OBJECT
public:
    HeaderText(int index, QWidget* parent);
};

class HeaderImage : public QWidget {
    Q_OBJECT
public:
    HeaderImage(int index, QWidget* parent);
    // False while the vector logo stands in (index 0 always).
    bool showsPicture() const { return picture_ != nullptr; }

    // Each build of the page asks for the central logo again, at the address
    // and with the headers of that moment, unless it is shown already.
    void rebuild();

private:
    QCoro::Task<> load(QString url, morvane::HeaderList headers);
    void showPicture(const QImage& image, const QString& url);
    const int index_;
    QWidget* logo_ = nullptr;
    QLabel* picture_ = nullptr;
    QString shownUrl_;
    bool loading_ = false;
};

class LumivoHeader : public QWidget {
    Q_OBJECT
public:
    explicit LumivoHeader(QWidget* parent = nullptr);
    bool landscape() const { return landscape_; }
    HeaderText* storeColumn() const { return texts_[0]; }
    HeaderText* tableColumn() const { return texts_[1]; }
    HeaderImage* image(int i) const { return images_[i]; }

private:
    void applyOrientation(bool landscape);
    HeaderImage* images_[2];
    HeaderText* texts_[2];
    QList<QWidget*> dividers_;
    bool landscape_ = false;
    bool laidOut_ = false;
};

}  // namespace lumivo
