#include "support/LoopbackHttpServer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace mv::test {
namespace {

// Any status not listed gets the generic word, e.g. 500 goes out as "500 Status".
const char* reasonFor(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// One connection: reads requests one after another and answers each.
class Connection : public QObject {
public:
    // The Connection becomes the socket's parent and deletes itself once the peer disconnects,
    // which deletes the socket with it; bytesWritten keeps a HugeBody stream topped up.
    Connection(QTcpSocket* socket, LoopbackHttpServer& server) : socket_(socket), server_(server) {
        socket_->setParent(this);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { readRequests(); });
        connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] { feedHugeBody(); });
    }

private:
    void readRequests() {
        buffer_ += socket_->readAll();
        qsizetype end;
        // While busy_ is set, pipelined requests wait in buffer_ until answered() calls back in;
        // e.g. two requests in one read give one handle() now and the second after the first
        // answer.
        while (!busy_ && (end = buffer_.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = buffer_.left(end);
            // Drops the head and its four-byte blank line, so the next search starts at the next
            // request.
            buffer_.remove(0, end + 4);
            handle(head);
        }
    }

    void handle(const QByteArray& head) {
        const QList<QByteArray> lines = head.split('\n');
        // "GET /a HTTP/1.1" splits into three words and value(1) is "/a"; a shorter line gives an
        // empty path.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        QByteArray userAgent;
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("user-agent:")) {
                // 11 is the length of "user-agent:"; the match ignores case and the last such
                // header wins.
                userAgent = line.mid(11).trimmed();
            }
        }
        const LoopbackResponse response = server_.responseFor(QString::fromLatin1(requestLine.value(1)), userAgent);
        // Set before the timer, so the loop in readRequests() stops at this request.
        busy_ = true;
        QTimer::singleShot(response.delayMs, this, [this, response] { respond(response); });
    }

    void respond(const LoopbackResponse& response) {
        // A held answer is kept and retried every 5 ms, so it goes out soon after
        // holdAnswers(false).
        if (server_.answersHeld()) {
            QTimer::singleShot(5, this, [this, response] { respond(response); });
            return;
        }
        using Behaviour = LoopbackResponse::Behaviour;
        switch (response.behaviour) {
        case Behaviour::CloseWithoutStatus:
            socket_->disconnectFromHost();
            return;
        // Stall, like CloseWithoutStatus and HugeBody, leaves busy_ set, so this connection reads
        // no further requests.
        case Behaviour::Stall:
            return;
        case Behaviour::HugeBody:
            socket_->write("HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\nContent-Type: text/plain\r\n\r\n");
            hugeRemaining_ = 104857600;
            feedHugeBody();
            return;
        case Behaviour::Answer:
            break;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonFor(response.status) + "\r\n";
        if (!response.location.isEmpty()) {
            out += "Location: " + response.location + "\r\n";
        }
        // Content-Length counts both parts, so the client waits for bodyEnd; e.g. a 10-byte body
        // and a 5-byte end announce 15.
        out += "Content-Length: " + QByteArray::number(response.body.size() + response.bodyEnd.size()) +
               "\r\nContent-Type: text/html\r\n\r\n";
        out += response.body;
        socket_->write(out);
        if (response.bodyEnd.isEmpty()) {
            answered();
            return;
        }
        // bodyEnd is captured by value because `response` belongs to this call and is gone when
        // the timer fires.
        QTimer::singleShot(response.bodyEndDelayMs, this, [this, end = response.bodyEnd] {
            socket_->write(end);
            answered();
        });
    }

    void answered() {
        busy_ = false;
        readRequests();
    }

    void feedHugeBody() {
        // Writes 64 KiB chunks until 1 MiB or more is queued, then waits for the next bytesWritten
        // to call in again; 100 MiB takes 1600 chunks in all.
        while (hugeRemaining_ > 0 && socket_->bytesToWrite() < qint64{1024} * 1024) {
            const qint64 chunk = std::min<qint64>(hugeRemaining_, qint64{64} * 1024);
            socket_->write(QByteArray(static_cast<qsizetype>(chunk), 'x'));
            hugeRemaining_ -= chunk;
        }
    }

    QTcpSocket* socket_;
    LoopbackHttpServer& server_;
    QByteArray buffer_;
    bool busy_ = false;
    qint64 hugeRemaining_ = 0;
};

class Listener : public QTcpServer {
public:
    explicit Listener(LoopbackHttpServer& server) : server_(server) {}

protected:
    // Built on the thread running serve(), so the socket's events are delivered there; the
    // Connection is destroyed with the listener.
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket;
        socket->setSocketDescriptor(descriptor);
        server_.countConnection();
        auto* connection = new Connection(socket, server_);
        connection->setParent(this);
    }

private:
    LoopbackHttpServer& server_;
};

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    // Referring to the local promise works because port.get() below waits until serve() has set
    // it.
    thread_ = std::thread([this, &listening] { serve(listening); });
    // Blocks until the server listens, so port() and url() work as soon as the constructor
    // returns; if listen() failed, the port is 0.
    port_ = port.get();
}

// The 10 ms timer in serve() sees the flag and quits the loop; join then waits for the listener
// and its connections to be destroyed on their thread.
LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    thread_.join();
}

void LoopbackHttpServer::serve(std::promise<quint16>& listening) {
    QEventLoop loop;
    // Connections are the listener's children and go with it, on this thread.
    Listener listener(*this);
    // Port 0 lets the system pick a free port.
    listener.listen(QHostAddress::LocalHost, 0);
    // Polled rather than posted: a posted quit would hand memory between the threads through Qt's
    // queue, and only an atomic and the join keep the server's end visible to ThreadSanitizer.
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &loop, [this, &loop] {
        if (stopping_.load()) {
            loop.quit();
        }
    });
    stopCheck.start(10);
    // Set only after listen() and the timer are ready, so the constructor resumes with a running
    // server.
    listening.set_value(listener.serverPort());
    loop.exec();
}

QString LoopbackHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

void LoopbackHttpServer::answer(const QString& path, LoopbackResponse response) {
    const std::lock_guard lock(mutex_);
    // A later answer for the same path replaces the earlier one.
    responses_[path] = std::move(response);
}

void LoopbackHttpServer::answerOthers(LoopbackResponse response) {
    const std::lock_guard lock(mutex_);
    others_ = std::move(response);
}

LoopbackResponse LoopbackHttpServer::responseFor(const QString& path, const QByteArray& userAgent) {
    ++requests_;
    const std::lock_guard lock(mutex_);
    paths_ << path;
    userAgent_ = userAgent;
    const auto found = responses_.find(path);
    // Returns a copy; unmatched paths get others_, which is a default 200 with an empty body
    // unless answerOthers() set it.
    return found == responses_.end() ? others_ : found->second;
}

QStringList LoopbackHttpServer::requestedPaths() const {
    const std::lock_guard lock(mutex_);
    return paths_;
}

QByteArray LoopbackHttpServer::lastUserAgent() const {
    const std::lock_guard lock(mutex_);
    return userAgent_;
}

} // namespace mv::test
