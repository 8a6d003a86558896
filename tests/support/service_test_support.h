#pragma once
// Small helpers for tests of coroutine services.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace lumivo::testing {

// Runs the event loop until `done` holds or `ms` pass; gives `done()`.
inline bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(1);
    }
    return done();
}

// Qt's own texts in Brazilian Portuguese while it lives, loaded as the kiosk
// loads them.
class PortugueseQt {
public:
    PortugueseQt() {
        loaded = translator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&translator);
    }
    ~PortugueseQt() { QCoreApplication::removeTranslator(&translator); }
    PortugueseQt(const PortugueseQt&) = delete;
    PortugueseQt& operator=(const PortugueseQt&) = delete;
    bool loaded = false;

private:
    QTranslator translator;
};

namespace detail {
template <class T>
QCoro::Task<void> runInto(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error,
                          bool& done) {
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}
inline QCoro::Task<void> runVoid(QCoro::Task<void> task, std::exception_ptr& error, bool& done) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}
}  // namespace detail

// Awaits a task from a test, rethrowing what it threw. A task that does not
// end within 30 s aborts the test binary (its frame refers to this stack).
template <class T>
T await(QCoro::Task<T> task) {
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = detail::runInto(std::move(task), result, error, done);
    if (!waitUntil([&] { return done; }, 30000)) std::abort();
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}
inline void await(QCoro::Task<void> task) {
    std::exception_ptr error;
    bool done = false;
    auto runner = detail::runVoid(std::move(task), error, done);
    if (!waitUntil([&] { return done; }, 30000)) std::abort();
    if (error) std::rethrow_exception(error);
}

}  // namespace lumivo::testing
