#pragma once
// The client of the data service (/api/v1): URLs from the stored server
// settings, the standard headers, GET/POST and record lists from JSON.

#include <QString>
#include <QUrl>
#include <chrono>
#include <map>
#include <memory>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

#include "morvane/core/json.h"
#include "morvane/core/member_value.h"
#include "morvane/http_client.h"
#include "morvane/models/model.h"

namespace morvane {

// The connection settings the data URL is built from ("ip", "port").
class ConnectionData {
public:
    static std::map<QString, QString> data;
    // Overwrites every entry with the text preference of the same key.
    static void load();
};

// Either the records read from a reply or, when the reply was not a JSON
// array of objects the type can read, the reply text itself.
template <class T>
using RecordsOrText = std::variant<std::vector<std::shared_ptr<T>>, QString>;

class WebService {
public:
    // Extra headers added to every request after the standard ones; an entry
    // named like a standard header (any letter case) replaces its value.
    static std::map<QString, QString> customHeaders;

    // "http[s]://<ip>[:<port>]/api/v1/<path>", refreshed from the
    // preferences on every call. `path` is a path only: characters such as
    // "?" and "#" in it stay part of the path. Throws InvalidAddressException
    // when "ip" is not a host name, IPv4 address or bracketed IPv6 address,
    // or "port" is neither empty nor 1-65535.
    static QString getUrl(const QString& path);
    static QUrl getUri(const QString& path);

    // One path segment from outside input (a scanned code, a registration
    // number), percent-encoded so it cannot add segments, a query or a
    // fragment: "produtos/" + pathPart(code). Throws InvalidPathException for
    // "." and "..", which cannot go out as one segment.
    static QString pathPart(const QString& segment);

    // The URL of `path` under `apiRoot` ("/api/v1", "/api/v2") on the stored
    // server; the checks of getUrl.
    static QUrl serviceUrl(const QString& apiRoot, const QString& path);

    // "Content-Type", "Kivra-BD" (preference "empresa"), "Authorization"
    // ("Bearer <token>", only while the session holds a token), then
    // customHeaders. Throws InvalidHeaderException when a value holds a
    // control character.
    static HeaderList getHeaders();

    // Awaits the session's token check (so a renewed token is used), then
    // sends one request with getHeaders(). Gives the reply whatever its
    // status; throws TransportException (time-out included) when none came,
    // and without sending when the check's renewal signed the session out.
    static QCoro::Task<HttpReply> get(QUrl uri);
    static QCoro::Task<HttpReply> post(QUrl uri, QString body);

    // The session's token check; never fails.
    static QCoro::Task<bool> validateToken();

    // GET of the path (POST of `body` as JSON text when it is a non-empty
    // object), then parseJson of the reply body whatever the status.
    // Transport failures and a bad address throw.
    static QCoro::Task<RecordsOrText<Model>> consultar(TypeId type, QString path,
                                                       Json body = Json::object());
    template <class T>
    static QCoro::Task<RecordsOrText<T>> consultar(QString path, Json body = Json::object()) {
        co_return cast<T>(co_await consultar(T::recordType(), std::move(path), std::move(body)));
    }

    // A JSON array of objects read as records of `type` (made through the
    // record registry, then fromJson); on any failure the text unchanged,
    // never a partial list.
    static RecordsOrText<Model> parseJson(TypeId type, const QString& text);
    template <class T>
    static RecordsOrText<T> parseJson(const QString& text) {
        return cast<T>(parseJson(T::recordType(), text));
    }

    // Total time-out of every data request (15 s).
    static void setRequestTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds requestTimeout();

private:
    template <class T>
    static RecordsOrText<T> cast(RecordsOrText<Model> r) {
        if (auto* text = std::get_if<QString>(&r)) return *text;
        std::vector<std::shared_ptr<T>> out;
        for (auto& m : std::get<0>(r)) out.push_back(std::static_pointer_cast<T>(m));
        return out;
    }
};

}  // namespace morvane
