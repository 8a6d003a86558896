#pragma once
// State and logic of the price-lookup page: the store and price-table labels,
// one lookup per submitted code, the display pause and the clear that follows.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "morvane/data_form/base/text_editing_controller.h"
#include "morvane/http_client.h"
#include "morvane/models/lojas.h"
#include "morvane/models/prod.h"
#include "morvane/models/produtosprecos.h"
#include "morvane/models/produtosprecostabelas.h"
#include "morvane/webservice.h"

namespace lumivo {

// What the lookup needs of the data service; the real one is WebService.
class LookupBackend {
public:
    virtual ~LookupBackend() = default;
    // A list of records, the reply text instead, or a thrown morvane::Exception.
    virtual QCoro::Task<morvane::RecordsOrText<morvane::Model>> consultar(morvane::TypeId type,
                                                                         QString path) = 0;
    virtual QString getUrl(const QString& path) = 0;
    virtual morvane::HeaderList getHeaders() = 0;
    // The body of a successful GET; throws morvane::Exception otherwise.
    virtual QCoro::Task<QByteArray> fetch(QString url, morvane::HeaderList headers) = 0;
};

class WebServiceBackend : public LookupBackend {
public:
    QCoro::Task<morvane::RecordsOrText<morvane::Model>> consultar(morvane::TypeId type,
                                                                 QString path) override;
    QString getUrl(const QString& path) override;
    morvane::HeaderList getHeaders() override;
    QCoro::Task<QByteArray> fetch(QString url, morvane::HeaderList headers) override;
};

// The display pause.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual QCoro::Task<> pause(std::chrono::milliseconds duration) = 0;
};

// A precise single-shot timer; `scale` shortens every pause (demos, tests).
class TimerSleeper : public Sleeper {
public:
    explicit TimerSleeper(double scale = 1.0) : scale_(scale) {}
    QCoro::Task<> pause(std::chrono::milliseconds duration) override;

private:
    double scale_;
};

class LookupOverlay {
public:
    virtual ~LookupOverlay() = default;
    virtual void showLoading(const QString& status) = 0;
    virtual void showError(const QString& message) = 0;
    virtual void close() = 0;
};

// The application's loading overlay.
class AppOverlay : public LookupOverlay {
public:
    void showLoading(const QString& status) override;
    void showError(const QString& message) override;
    void close() override;
};

// A text that tells its listeners whenever it changes.
class ObservableText : public QObject {
    Q_OBJECT
public:
    const QString& text() const { return text_; }
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        emit changed(text_);
    }

signals:
    void changed(const QString& text);

private:
    QString text_;
};

// The focus of one field: the field asks for the focus whenever requested.
class FocusHandle : public QObject {
    Q_OBJECT
public:
    void requestFocus() {
        ++requests_;
        emit focusRequested();
    }
    int requests() const { return requests_; }

signals:
    void focusRequested();

private:
    int requests_ = 0;
};

// A picture fetched once from the data service.
class NetworkImage : public QObject {
    Q_OBJECT
public:
    NetworkImage(std::shared_ptr<LookupBackend> backend, QString url, morvane::HeaderList headers);
    const QString& url() const { return url_; }
    const QImage& image() const { return image_; }
    bool isLoaded() const { return !image_.isNull(); }

signals:
    void loaded();

private:
    QCoro::Task<> load(std::shared_ptr<LookupBackend> backend, morvane::HeaderList headers);
    QString url_;
    QImage image_;
};

class LumivoController : public QObject {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<LookupBackend> backend;
        std::shared_ptr<Sleeper> sleeper;
        std::shared_ptr<LookupOverlay> overlay;
    };
    // The real services and overlay, with the pause scaled by the factor
    // given to setDefaultPauseScale (1 unless a test shortens it).
    static Deps defaultDeps();
    static void setDefaultPauseScale(double scale);

    // Reads the store number and starts loading the store and its table.
    explicit LumivoController(Deps deps = defaultDeps(), QObject* parent = nullptr);
    // A lookup still under way when the page goes takes its spinner along:
    // the overlay lies outside the page and would block the next screen.
    ~LumivoController() override;

    ObservableText lojaTexto;
    ObservableText tabelaTexto;
    std::shared_ptr<morvane::Lojas> loja;
    std::shared_ptr<morvane::Prod> prod;
    std::shared_ptr<morvane::ProdutosPrecosTabelas> tabela;
    std::vector<std::shared_ptr<morvane::ProdutosPrecos>> precos;
    std::unique_ptr<NetworkImage> imgEmpresa;
    int64_t lojaVenda = 1;
    morvane::TextEditingController codigoController;
    FocusHandle codigoFocus;
    // "1" while price rows are on the page.
    morvane::TextEditingController precosMarcador;

    // Completes when both header labels are final.
    QCoro::Task<> getLojaTabela();
    // One lookup; completes once the page has been cleared again (or the
    // lookup was superseded by a newer one).
    QCoro::Task<> getProd(QString code);
    // Starts getProd without waiting; what the bar-code field's Enter does.
    void submit(const QString& code);
    void flushProd();
    double getPVend() const;

    static std::chrono::milliseconds displayPause(size_t priceRows);

    LookupBackend& backend() const { return *deps_.backend; }
    const std::shared_ptr<LookupBackend>& backendPtr() const { return deps_.backend; }

signals:
    void changed();

private:
    Deps deps_;
    void showSpinner();
    void closeOverlay();
    void showNotFound();

    // Raised by every lookup: an older lookup that sees a newer number stops.
    uint64_t generation_ = 0;
    // "Carregando..." of this controller's lookups is up.
    bool spinnerShown_ = false;
};

// Hands the controller to the page's parts.
class LumivoControllerProvider : public QWidget {
    Q_OBJECT
public:
    explicit LumivoControllerProvider(LumivoController* controller, QWidget* parent = nullptr)
        : QWidget(parent), controller_(controller) {}
    LumivoController* controller() const { return controller_; }

    // The controller of the nearest provider above `context`; a context
    // without one is a programming error (StateError).
    static LumivoController& of(const QWidget* context);
    // The same, and `context` is rebuilt whenever the controller notifies.
    template <class W>
    static LumivoController& of(W* context, void (W::*rebuild)()) {
        LumivoController& c = of(static_cast<const QWidget*>(context));
        QObject::connect(&c, &LumivoController::changed, context, rebuild, Qt::UniqueConnection);
        return c;
    }

private:
    QPointer<LumivoController> controller_;
};

}  // namespace lumivo
