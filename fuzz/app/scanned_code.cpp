// A scanned code from outside, submitted to the lookup as the bar-code
// field's Enter does: the request it makes goes to the configured server
// only, and on the wire the code is one path segment under "produtos/" that
// decodes back to the code. The operator's registration number goes the same
// way under "/senhas/"; "." and ".." are refused. The wire form is the
// request target Qt's HTTP layer writes for a URL (dot segments normalised
// away).
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "fuzz/support/fuzz_check.h"
#include "lumivo/app/controller/lumivo_controller.h"
#include "morvane/core/errors.h"
#include "morvane/sharedpreferences_utils.h"
#include "morvane/webservice.h"
#include "registry/record_registry.h"

using lumivo::fuzz::printable;
using namespace morvane;

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
constexpr int kPort = 8093;

// Answers every request at once with an empty list and keeps the address the
// real service would have sent it to.
class AddressBackend : public lumivo::LookupBackend {
public:
    std::optional<QUrl> lastUri;
    std::string failure;

    QCoro::Task<RecordsOrText<Model>> consultar(TypeId, QString path) override {
        try {
            lastUri = WebService::getUri(path);
        } catch (const std::exception& e) {
            failure = e.what();
            throw;
        }
        co_return std::vector<RecordPtr>{};
    }
    QString getUrl(const QString& path) override { return WebService::getUrl(path); }
    HeaderList getHeaders() override { return {}; }
    QCoro::Task<QByteArray> fetch(QString, HeaderList) override {
        throw TransportException("no pictures here");
        co_return QByteArray();
    }
};

class NoSleeper : public lumivo::Sleeper {
public:
    QCoro::Task<> pause(std::chrono::milliseconds) override { co_return; }
};

class NoOverlay : public lumivo::LookupOverlay {
public:
    void showLoading(const QString&) override {}
    void showError(const QString&) override {}
    void close() override {}
};

std::shared_ptr<AddressBackend> gBackend;
lumivo::LumivoController* gController = nullptr;

QByteArray wireTarget(const QUrl& url) {
    return url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveUserInfo |
                         QUrl::RemoveFragment | QUrl::FullyEncoded | QUrl::NormalizePathSegments);
}

void checkOneSegment(const QUrl& url, const QByteArray& prefix, const QString& code) {
    const std::string what = printable(code.toStdString()) + " -> " +
                             printable(url.toString(QUrl::FullyEncoded).toStdString());
    FUZZ_CHECK(url.isValid(), what);
    FUZZ_CHECK(url.scheme() == QLatin1String("http"), what);
    FUZZ_CHECK(url.host() == kHost && url.port() == kPort, what);
    FUZZ_CHECK(url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment(), what);
    const QByteArray wire = wireTarget(url);
    FUZZ_CHECK(wire.startsWith(prefix), what + " on the wire " + wire.toStdString());
    const QByteArray segment = wire.mid(prefix.size());
    FUZZ_CHECK(!segment.isEmpty() && !segment.contains('/'), what + " on the wire " + wire.toStdString());
    FUZZ_CHECK(QUrl::fromPercentEncoding(segment) == code, what + " on the wire " + wire.toStdString());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    PreferenceUtils::init(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(PreferenceUtils::setString(QStringLiteral("ip"), kHost));
    QCoro::waitFor(PreferenceUtils::setString(QStringLiteral("port"), QString::number(kPort)));
    initRecordRegistry();
    gBackend = std::make_shared<AddressBackend>();
    gController = new lumivo::LumivoController(
        {gBackend, std::make_shared<NoSleeper>(), std::make_shared<NoOverlay>()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString code = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (code.isEmpty()) return 0;
    gBackend->lastUri.reset();
    gBackend->failure.clear();
    gController->submit(code);
    QCoreApplication::processEvents();

    // No encoding keeps a dot segment in its place on the wire: such a code
    // is refused, and nothing is sent.
    if (code == u"." || code == u"..") {
        FUZZ_CHECK(!gBackend->lastUri.has_value(), "a request for " + printable(code.toStdString()));
        bool refused = false;
        try {
            WebService::pathPart(code);
        } catch (const InvalidPathException&) {
            refused = true;
        }
        FUZZ_CHECK(refused, "path part " + printable(code.toStdString()));
        return 0;
    }
    FUZZ_CHECK(gBackend->lastUri.has_value(),
               "no request for " + printable(code.toStdString()) + ": " + gBackend->failure);
    checkOneSegment(*gBackend->lastUri, "/api/v1/produtos/", code);

    checkOneSegment(WebService::serviceUrl(QStringLiteral("/api/v2"),
                                           QStringLiteral("/senhas/") + WebService::pathPart(code)),
                    "/api/v2/senhas/", code);
    return 0;
}
