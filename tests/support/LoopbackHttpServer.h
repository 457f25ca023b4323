#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>

class QThread;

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
};

// An HTTP/1.1 server on 127.0.0.1 running on its own thread, answering each path as configured;
// connections are kept alive. For tests and benchmarks of the program's HTTP code.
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

    int connections() const { return connections_.load(); }
    int requests() const { return requests_.load(); }
    QStringList requestedPaths() const;
    QByteArray lastUserAgent() const;

    // Used by the server thread.
    LoopbackResponse responseFor(const QString& path, const QByteArray& userAgent);
    void countConnection() { ++connections_; }

private:
    mutable QMutex mutex_;
    std::map<QString, LoopbackResponse> responses_;
    LoopbackResponse others_;
    QStringList paths_;
    QByteArray userAgent_;
    std::atomic<int> connections_{0};
    std::atomic<int> requests_{0};
    quint16 port_ = 0;
    QThread* thread_ = nullptr;
};

} // namespace mv::test
