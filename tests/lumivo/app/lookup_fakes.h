#pragma once
// Deterministic stand-ins for the lookup's data service, pause and overlay:
// every request and pause is held until the test lets it go, unless the
// fake is told to answer at once.

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <deque>
#include <map>
#include <ostream>
#include <memory>
#include <optional>

#include <qcoro/qcorosignal.h>

#include "lumivo/app/controller/lumivo_controller.h"
#include "morvane/http_client.h"

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace lumivo::testing {

class Gate : public QObject {
    Q_OBJECT
public:
    void open() { emit opened(); }
signals:
    void opened();
};

// Lets queued resumptions run.
inline void settle() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

struct Answer {
    enum Kind { Records, Text, Throw } kind = Records;
    std::vector<morvane::RecordPtr> records;
    QString text;

    static Answer none() { return {}; }
    template <class T>
    static Answer of(std::initializer_list<morvane::Json> items) {
        Answer a;
        for (const auto& j : items) a.records.push_back(T::read(j));
        return a;
    }
    static Answer textReply(QString t) { return {Text, {}, std::move(t)}; }
    static Answer failure() { return {Throw, {}, {}}; }
};

class FakeBackend : public LookupBackend {
public:
    std::map<QString, Answer> answers;  // by path; an unknown path answers []
    QStringList paths;                  // in request order
    QStringList held;                   // paths (or picture URLs) that wait for release()
    std::map<QString, QByteArray> pictures;  // by URL; an unknown URL fails
    QStringList fetched;

    QCoro::Task<morvane::RecordsOrText<morvane::Model>> consultar(morvane::TypeId,
                                                                 QString path) override {
        paths << path;
        if (held.contains(path)) {
            auto gate = std::make_shared<Gate>();
            gates_[path].push_back(gate);
            co_await qCoro(gate.get(), &Gate::opened);
        }
        const Answer a = answers.count(path) ? answers.at(path) : Answer::none();
        if (a.kind == Answer::Throw) throw morvane::TransportException("connection refused");
        if (a.kind == Answer::Text) co_return a.text;
        co_return a.records;
    }
    // Lets the oldest held request of `path` answer.
    void release(const QString& path) {
        auto& q = gates_[path];
        if (q.empty()) return;
        auto gate = q.front();
        q.pop_front();
        gate->open();
        settle();
    }
    int waiting(const QString& path) { return int(gates_[path].size()); }
    int waitingAll() const {
        int n = 0;
        for (const auto& [path, q] : gates_) n += int(q.size());
        return n;
    }
    void releaseAll() {
        for (auto& [path, q] : gates_)
            while (!q.empty()) release(path);
    }

    QString getUrl(const QString& path) override { return "http://shop/api/v1/" + path; }
    morvane::HeaderList headers{{"Authorization", "Bearer t"}};  // what getHeaders gives
    morvane::HeaderList getHeaders() override { return headers; }
    std::vector<morvane::HeaderList> fetchedWith;  // the headers of each fetch
    QCoro::Task<QByteArray> fetch(QString url, morvane::HeaderList h) override {
        fetched << url;
        fetchedWith.push_back(h);
        if (held.contains(url)) {
            auto gate = std::make_shared<Gate>();
            gates_[url].push_back(gate);
            co_await qCoro(gate.get(), &Gate::opened);
        }
        if (!pictures.count(url)) throw morvane::TransportException("no picture");
        co_return pictures.at(url);
    }

private:
    std::map<QString, std::deque<std::shared_ptr<Gate>>> gates_;
};

class FakeSleeper : public Sleeper {
public:
    std::vector<std::chrono::milliseconds> pauses;

    QCoro::Task<> pause(std::chrono::milliseconds d) override {
        pauses.push_back(d);
        auto gate = std::make_shared<Gate>();
        gates_.push_back(gate);
        co_await qCoro(gate.get(), &Gate::opened);
    }
    int pending() const { return int(gates_.size()); }
    // Ends the oldest pause still running.
    void finishOne() {
        if (gates_.empty()) return;
        auto gate = gates_.front();
        gates_.pop_front();
        gate->open();
        settle();
    }
    void finishAll() {
        while (!gates_.empty()) finishOne();
    }

private:
    std::deque<std::shared_ptr<Gate>> gates_;
};

// Lets every held request and pause go until none is left. A suspended
// lookup keeps its frame (and through it these fakes) alive, so a test that
// left one waiting would leak it; what resumes after its page has gone stops
// at its own guard.
inline bool drain(FakeBackend& backend, FakeSleeper& sleeper) {
    for (int round = 0; round < 100; ++round) {
        if (backend.waitingAll() == 0 && sleeper.pending() == 0) return true;
        backend.releaseAll();
        sleeper.finishAll();
    }
    return backend.waitingAll() == 0 && sleeper.pending() == 0;
}

class FakeOverlay : public LookupOverlay {
public:
    QStringList log;
    void showLoading(const QString& s) override { log << "loading:" + s; }
    void showError(const QString& m) override { log << "error:" + m; }
    void close() override { log << "close"; }
};

}  // namespace lumivo::testing
