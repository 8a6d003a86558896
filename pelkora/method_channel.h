#pragma once
// Named channels to native code: a call is a method name and one argument,
// encoded to bytes and handed to the handler registered under the channel's
// name; the reply is a value or an error.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "morvane/core/errors.h"
#include "morvane/core/json.h"

namespace pelkora {

struct MethodCall {
    std::string method;
    morvane::Json arguments;
};

// The native side answered with an error.
class PlatformException : public morvane::Exception {
public:
    PlatformException(std::string code, std::optional<std::string> message,
                      morvane::Json details = nullptr);
    const std::string& code() const { return code_; }
    const std::optional<std::string>& message() const { return message_; }
    const morvane::Json& details() const { return details_; }

private:
    std::string code_;
    std::optional<std::string> message_;
    morvane::Json details_;
};

// No handler listens on the channel.
class MissingPluginException : public morvane::Exception {
public:
    using morvane::Exception::Exception;
};

// The call and reply envelopes as bytes (compact JSON).
class MethodCodec {
public:
    static QByteArray encodeMethodCall(const MethodCall& call);
    static MethodCall decodeMethodCall(const QByteArray& bytes);  // FormatException
    static QByteArray encodeSuccess(const morvane::Json& result);
    static QByteArray encodeError(const std::string& code, const std::optional<std::string>& message,
                                  const morvane::Json& details = nullptr);
    // The result, or throws PlatformException for an error envelope.
    static morvane::Json decodeReply(const QByteArray& bytes);
};

class MethodChannel {
public:
    // The native side: gives the reply envelope for an encoded call.
    using Handler = std::function<QCoro::Task<QByteArray>(QByteArray message)>;

    explicit MethodChannel(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }

    // Sends one call and waits for the reply's value. Throws
    // PlatformException when the native side answers with an error and
    // MissingPluginException when nothing handles the channel.
    QCoro::Task<morvane::Json> invokeMethod(std::string method, morvane::Json arguments);

    // Installs (or, with an empty handler, removes) the native side of a
    // channel name.
    static void setMessageHandler(const QString& channel, Handler handler);

private:
    QString name_;
};

}  // namespace pelkora
