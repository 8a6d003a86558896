#pragma once
// One HTTP request per call, each on a connection of its own, all through
// one network manager. Used by the data client (WebService) and by the
// session requests (AuthController).

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

#include "morvane/core/errors.h"

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
QT_END_NAMESPACE

namespace morvane {

// The texts of these failures can reach the screen (the login screen shows
// them): they are in Portuguese; a transport failure carries the toolkit's
// own (translated) error text.

// The request could not be made or no reply came: no connection, refused,
// unreachable, TLS failure, a refused redirect, an address that does not
// form a URL, a header value that cannot be sent, a total time-out.
class TransportException : public Exception {
public:
    using Exception::Exception;
};

// The stored server address (the "ip" or "port" preference) does not form
// a valid URL; nothing was sent.
class InvalidAddressException : public TransportException {
public:
    using TransportException::TransportException;
};

// A request header value holds a control character; nothing was sent.
class InvalidHeaderException : public TransportException {
public:
    using TransportException::TransportException;
};

// No reply within the request's total time-out (the request is aborted).
class TimeoutException : public TransportException {
public:
    using TransportException::TransportException;
};

// A path part from input that cannot go out as one path segment ("." or
// ".."); nothing was sent.
class InvalidPathException : public TransportException {
public:
    using TransportException::TransportException;
};

// Header name and value, in sending order.
using HeaderList = QList<std::pair<QString, QString>>;

struct HttpReply {
    int statusCode = 0;
    QByteArray reasonPhrase;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // The body decoded by the charset of the reply's content type,
    // ISO-8859-1 when none is named (or the named one is unknown).
    QString body;
    QByteArray rawBody;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HeaderList headers;
    // A text body; when present and the content type names no charset,
    // "; charset=utf-8" is added to it.
    std::optional<QByteArray> body;
    // 0 means none.
    std::chrono::milliseconds timeout{0};
};

class HttpClient {
public:
    // Sends the request and gives the reply, whatever its status. Throws
    // TransportException (or a subclass) when no reply came. Redirects are
    // followed only to the same scheme, host and port; any other redirect
    // fails the request. Header values with control characters are refused
    // before anything is sent. TLS certificates are checked by the platform.
    // A POST, PUT or PATCH without a body says "Content-Length: 0". Every
    // request asks the server to close its connection after the reply, and
    // no cookie is kept or sent. Call on the application's thread only.
    static QCoro::Task<HttpReply> send(HttpRequest request);

    // The one manager every request goes through: made on the application's
    // thread at the first request and ended with the application object
    // (the next application gets a new one).
    static QNetworkAccessManager* networkManager();

    // Requests sent whose coroutine has not ended yet.
    static int requestsInFlight();

    // Decodes a body by the charset parameter of a content type.
    static QString decodeBody(const QByteArray& body, const QByteArray& contentType);

    // True when a header value contains a CR, LF or other control character.
    static bool hasControlCharacter(const QString& value);

    // Tests only: extra certificate authorities trusted for HTTPS, on top of
    // the system's. Empty by default. Drops the manager's idle connections,
    // which keep the TLS settings they were made with.
    static void setExtraCaCertificatesForTesting(const QList<QSslCertificate>& certificates);
};

}  // namespace morvane
