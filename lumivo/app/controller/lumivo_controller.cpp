/*
 * Implements the price-lookup page's services and controller: thin adapters pass data, timer and
 * overlay calls to the shared morvane services, NetworkImage fetches one picture in the
 * background, and LumivoController runs the lookups. Construction starts loading the store and
 * then its price table into the two header labels. Each getProd call raises a generation counter,
 * shows the spinner, and asks for the product and then its price rows. It then shows them, waits a
 * pause that grows with the row count and clears the page. After every suspension it checks that
 * the controller still exists and that no newer lookup began.
 */
#include "lumivo/app/controller/lumivo_controller.h"

#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include <qcoro/qcorotimer.h>

#include "morvane/overlay/loading_overlay.h"
#include "morvane/sharedpreferences_utils.h"

namespace lumivo {

using morvane::Lojas;
using morvane::Model;
using morvane::Prod;
using morvane::ProdutosPrecos;
using morvane::ProdutosPrecosTabelas;
using morvane::WebService;

namespace {

// The en dash shown in a header label when the store or table cannot be named.
const QString kNone = QStringLiteral("\u2013");
const QString kSeparator = QStringLiteral(" \u2013 ");

template <class T>
std::shared_ptr<T> firstOf(const morvane::RecordsOrText<Model>& reply) {
    // A text reply and an empty list both give null, so callers treat either as nothing found.
    const auto* list = std::get_if<0>(&reply);
    if (!list || list->empty()) return nullptr;
    // The cast is unchecked: T must match the record type asked for in the request.
    return std::static_pointer_cast<T>(list->front());
}

}  // namespace

// ---- the real services ------------------------------------------------------

QCoro::Task<morvane::RecordsOrText<Model>> WebServiceBackend::consultar(morvane::TypeId type,
                                                                       QString path) {
    co_return co_await WebService::consultar(type, std::move(path));
}

QString WebServiceBackend::getUrl(const QString& path) { return WebService::getUrl(path); }

morvane::HeaderList WebServiceBackend::getHeaders() { return WebService::getHeaders(); }

QCoro::Task<QByteArray> WebServiceBackend::fetch(QString url, morvane::HeaderList headers) {
    morvane::HttpRequest request;
    request.url = QUrl(url);
    request.headers = std::move(headers);
    request.timeout = WebService::requestTimeout();
    const morvane::HttpReply reply = co_await morvane::HttpClient::send(std::move(request));
    // Any status outside 200–299 throws, so a picture answered with an error page is never
    // decoded.
    if (reply.statusCode < 200 || reply.statusCode > 299)
        throw morvane::Exception("HTTP " + std::to_string(reply.statusCode) + " for a picture");
    co_return reply.rawBody;
}

QCoro::Task<> TimerSleeper::pause(std::chrono::milliseconds duration) {
    // A coarse timer can fire a few percent early; the pause must not.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    // The scale shortens the requested pause, for example 8000 ms at scale 0.5 starts a 4000 ms
    // timer, rounded to the nearest millisecond.
    timer.start(std::chrono::milliseconds(std::llround(double(duration.count()) * scale_)));
    // Awaiting the timeout signal itself would bind its private-signal tag
    // argument to a null reference; the timer's own awaiter binds nothing.
    co_await qCoro(timer).waitForTimeout();
}

void AppOverlay::showLoading(const QString& status) { morvane::LoadingOverlay::show(status); }
void AppOverlay::showError(const QString& message) { morvane::LoadingOverlay::showError(message); }
void AppOverlay::close() { morvane::LoadingOverlay::dismiss(); }

// ---- NetworkImage -------------------------------------------------------------

NetworkImage::NetworkImage(std::shared_ptr<LookupBackend> backend, QString url,
                           morvane::HeaderList headers)
    : url_(std::move(url)) {
    // The load task is started and not awaited; it runs on by itself after the constructor
    // returns, and the QPointer inside it guards against the image being destroyed meanwhile.
    load(std::move(backend), std::move(headers));
}

QCoro::Task<> NetworkImage::load(std::shared_ptr<LookupBackend> backend,
                                 morvane::HeaderList headers) {
    QPointer<NetworkImage> self(this);
    // The address is copied into the coroutine frame because the object may be gone when the fetch
    // resumes, and the failure log still needs it.
    const QString url = url_;
    try {
        const QByteArray bytes = co_await backend->fetch(url, std::move(headers));
        QImage image;
        // Bytes that do not decode leave image_ null, so isLoaded stays false and loaded is never
        // emitted.
        if (!self || !image.loadFromData(bytes)) co_return;
        self->image_ = std::move(image);
        emit self->loaded();
    } catch (const std::exception& e) {
        qDebug() << "picture not loaded:" << url << e.what();
    }
}

// ---- LumivoController ---------------------------------------------------------

namespace {
// Read only when defaultDeps builds a TimerSleeper, so setDefaultPauseScale must be called before
// a controller is built with the default dependencies.
double gPauseScale = 1.0;
}

void LumivoController::setDefaultPauseScale(double scale) { gPauseScale = scale; }

LumivoController::Deps LumivoController::defaultDeps() {
    return {std::make_shared<WebServiceBackend>(), std::make_shared<TimerSleeper>(gPauseScale),
            std::make_shared<AppOverlay>()};
}

LumivoController::LumivoController(Deps deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps)) {
    lojaVenda = morvane::PreferenceUtils::getInt(QStringLiteral("lojavenda"));
    // Started without waiting; lojaVenda must already be read because the store request path is
    // built from it.
    getLojaTabela();
    QString logoUrl;
    morvane::HeaderList headers;
    // If the address cannot be built the logo address stays empty; the image is still created and
    // its failed fetch is only logged.
    try {
        logoUrl = deps_.backend->getUrl(QStringLiteral("empresa/logo"));
        headers = deps_.backend->getHeaders();
    } catch (const morvane::Exception& e) {
        qDebug() << "company logo address:" << e.what();
    }
    imgEmpresa = std::make_unique<NetworkImage>(deps_.backend, logoUrl, headers);
}

LumivoController::~LumivoController() {
    if (spinnerShown_) deps_.overlay->close();
}

void LumivoController::showSpinner() {
    spinnerShown_ = true;
    deps_.overlay->showLoading(QStringLiteral("Carregando..."));
}

void LumivoController::closeOverlay() {
    spinnerShown_ = false;
    deps_.overlay->close();
}

void LumivoController::showNotFound() {
    spinnerShown_ = false;  // the message takes the spinner's place and closes itself
    deps_.overlay->showError(QStringLiteral("Produto não encontrado"));
}

QCoro::Task<> LumivoController::getLojaTabela() {
    QPointer<LumivoController> self(this);
    // The backend is held by the coroutine frame so it outlives a controller destroyed while the
    // request is pending.
    std::shared_ptr<LookupBackend> backend = deps_.backend;
    std::shared_ptr<Lojas> store;
    try {
        store = firstOf<Lojas>(co_await backend->consultar(
            Lojas::recordType(), QStringLiteral("lojas/") + QString::number(lojaVenda)));
    } catch (const morvane::Exception& e) {
        qDebug() << "store not loaded:" << e.what();
    }
    if (!self) co_return;
    if (!store) {
        lojaTexto.setText(kNone);
        tabelaTexto.setText(kNone);
        co_return;
    }
    loja = store;
    // A store with a number reads as, say, "12 – " and its name; without a number the label shows
    // the dash alone.
    lojaTexto.setText(store->loja ? QString::number(*store->loja) + kSeparator +
                                        QString::fromStdString(store->lojad.value_or(""))
                                  : kNone);

    // A missing or non-positive table code skips the request and leaves tabela null, so getPVend
    // falls back to the plain sale price.
    const int64_t code = store->codprodutosprecostabelas.value_or(0);
    std::shared_ptr<ProdutosPrecosTabelas> table;
    if (code > 0) {
        try {
            table = firstOf<ProdutosPrecosTabelas>(co_await backend->consultar(
                ProdutosPrecosTabelas::recordType(),
                QStringLiteral("tabeladeprecos/") + QString::number(code)));
        } catch (const morvane::Exception& e) {
            qDebug() << "price table not loaded:" << e.what();
        }
        if (!self) co_return;
    }
    // A product already on the page keeps the price it was shown with: no notify.
    tabela = table;
    tabelaTexto.setText(table ? QString::number(table->codprodutosprecostabelas) + kSeparator +
                                    QString::fromStdString(table->descricao.value_or(""))
                              : kNone);
}

std::chrono::milliseconds LumivoController::displayPause(size_t priceRows) {
    // Five seconds plus three per price row: two rows give 11000 ms.
    return std::chrono::milliseconds(5000 + 3000 * int64_t(priceRows));
}

QCoro::Task<> LumivoController::getProd(QString code) {
    QPointer<LumivoController> self(this);
    const Deps deps = deps_;  // kept alive across the suspensions
    if (code.isEmpty()) {
        codigoFocus.requestFocus();
        co_return;
    }
    // Raised only for a non-empty code, so an empty submit leaves a running lookup alone. Any
    // earlier lookup sees the new number at its next check and stops without touching the page.
    const uint64_t generation = ++generation_;
    // Stops a lookup whose page has gone or that a newer lookup superseded.
    auto stale = [&self, generation] { return !self || self->generation_ != generation; };

    showSpinner();
    // Used when a reply is text instead of records: the spinner closes and the page is cleared.
    auto fail = [this] {
        closeOverlay();
        flushProd();
    };

    morvane::RecordsOrText<Model> reply;
    try {
        reply = co_await deps.backend->consultar(
            Prod::recordType(), QStringLiteral("produtos/") + WebService::pathPart(code));
    } catch (const morvane::Exception& e) {
        qDebug() << "product request failed:" << e.what();
        // A thrown request becomes a text reply so it takes the same fail path as an answer the
        // service could not parse.
        reply = QString();
    }
    if (stale()) co_return;
    const auto* products = std::get_if<0>(&reply);
    if (!products) {
        fail();
        co_return;
    }
    // No matching product: the error message replaces the spinner, and the page is cleared.
    if (products->empty()) {
        showNotFound();
        flushProd();
        co_return;
    }
    prod = std::static_pointer_cast<Prod>(products->front());

    // Without a code there is no photo and no price rows to ask for.
    if (prod->cod) {
        const QString cod = QString::number(*prod->cod);
        morvane::RecordsOrText<Model> rows;
        try {
            prod->foto =
                deps.backend->getUrl(QStringLiteral("produtos/") + cod + "/foto").toStdString();
            rows = co_await deps.backend->consultar(
                ProdutosPrecos::recordType(),
                QStringLiteral("produtos/%1/%2/lumivos").arg(cod).arg(lojaVenda));
        } catch (const morvane::Exception& e) {
            qDebug() << "price rows request failed:" << e.what();
            rows = QString();
        }
        if (stale()) co_return;
        const auto* list = std::get_if<0>(&rows);
        if (!list) {
            fail();
            co_return;
        }
        if (!list->empty()) {
            precos.clear();
            for (const auto& r : *list) precos.push_back(std::static_pointer_cast<ProdutosPrecos>(r));
            // Rows go in ascending quantity, a missing quantity counting as 0; stable_sort keeps
            // the service's order among equal quantities.
            std::stable_sort(precos.begin(), precos.end(), [](const auto& a, const auto& b) {
                return a->quantidade.value_or(0) < b->quantidade.value_or(0);
            });
            precosMarcador.setText(QStringLiteral("1"));
        }
    }

    // The spinner closes before changed fires so the page shows the product; the pause then keeps
    // it on screen.
    closeOverlay();
    emit changed();
    co_await deps.sleeper->pause(displayPause(precos.size()));
    // A lookup begun during the pause owns the page now, so this one must not clear it.
    if (stale()) co_return;
    flushProd();
}

void LumivoController::submit(const QString& code) {
    // The coroutine takes the pointer and code by value so both live in its frame after submit
    // returns.
    [](QPointer<LumivoController> self, QString code) -> QCoro::Task<> {
        try {
            co_await self->getProd(code);
        } catch (const std::exception& e) {
            // Nobody awaits this lookup: recover the page rather than leave the spinner up.
            qWarning() << "lookup stopped:" << e.what();
            if (self) {
                self->closeOverlay();
                self->flushProd();
            }
        }
    }(QPointer<LumivoController>(this), code);
}

// Besides emptying the product and rows, this empties the code field, takes the marker off and
// gives the code field focus again for the next scan.
void LumivoController::flushProd() {
    prod.reset();
    precos.clear();
    codigoController.setText(QString());
    precosMarcador.setText(QString());
    codigoFocus.requestFocus();
    emit changed();
}

double LumivoController::getPVend() const {
    if (!prod) return 0.0;
    if (!tabela) return prod->pvend.value_or(0.0);
    const auto column = tabela->precodevendapadrao;
    if (!column) return 0.0;
    // The table's default column 1 to 4 selects pvend to pvend4, so column 3.0 gives pvend3; any
    // other value, or a table without a column, gives 0.
    if (*column == 1.0) return prod->pvend.value_or(0.0);
    if (*column == 2.0) return prod->pvend2.value_or(0.0);
    if (*column == 3.0) return prod->pvend3.value_or(0.0);
    if (*column == 4.0) return prod->pvend4.value_or(0.0);
    return 0.0;
}

// ---- LumivoControllerProvider -------------------------------------------------

LumivoController& LumivoControllerProvider::of(const QWidget* context) {
    // The walk starts at the context itself; a provider whose controller is gone is passed over
    // and the search continues upward.
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* p = qobject_cast<const LumivoControllerProvider*>(w); p && p->controller_)
            return *p->controller_;
    }
    throw morvane::StateError("no LumivoControllerProvider above this widget");
}

}  // namespace lumivo
