#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace mv::test {

struct LoopbackResponse {
    enum class Behaviour {
        Answer,             // status line, headers, body
        CloseWithoutStatus, // read the request, then hang up
        Stall,              // read the request, never answer
        HugeBody,           // headers announcing 100 MB, then body data without end
    };
    int status = 200;
    QByteArray body{};
    QByteArray location{}; // sent as Location when not empty
    int delayMs = 0;
    Behaviour behaviour = Behaviour::Answer;
    // The end of the body, sent that much later than the rest (a page whose head comes first).
    QByteArray bodyEnd{};
    int bodyEndDelayMs = 0;
};

// An HTTP/1.1 server on 127.0.0.1 running on its own thread, answering each path as configured;
// connections are kept alive. For tests and benchmarks of the program's HTTP code. The thread is a
// plain std::thread with its own event loop and only standard locks are shared with it, so that
// ThreadSanitizer sees how it starts and ends (Qt's own thread handling is invisible to it).
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    quint16 port() const { return port_; }
    QString url(const QString& path) const;
    void answer(const QString& path, LoopbackResponse response);
    void answerOthers(LoopbackResponse response);
    // While held, requests are read but not answered; a test can then rely on a client being
    // busy without guessing how long it takes.
    void holdAnswers(bool hold) { held_ = hold; }
    bool answersHeld() const { return held_.load(); }

    int connections() const { return connections_.load(); }
    int requests() const { return requests_.load(); }
    QStringList requestedPaths() const;
    QByteArray lastUserAgent() const;

    // Used by the server thread.
    LoopbackResponse responseFor(const QString& path, const QByteArray& userAgent);
    void countConnection() { ++connections_; }

private:
    void serve(std::promise<quint16>& listening);

    mutable std::mutex mutex_;
    std::map<QString, LoopbackResponse> responses_;
    LoopbackResponse others_;
    QStringList paths_;
    QByteArray userAgent_;
    std::atomic<int> connections_{0};
    std::atomic<int> requests_{0};
    quint16 port_ = 0;
    std::atomic<bool> held_{false};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace mv::test
