#include "shell/CInstanceChecker.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv::shell {

namespace {

// A running copy that does not take a request within this time is treated as unreachable.
constexpr int kSendTimeoutMs = 1000;
// A peer that connects and then says nothing is not waited for longer than this.
constexpr int kIdleTimeoutMs = 5000;
// Far above the longest request: 255 UTF-16 units are at most 765 bytes of UTF-8, three times that
// once percent-encoded.
constexpr qsizetype kMaxRequestBytes = 4096;

// The files are named after the program's title, "Markvault Lite".
QString fileNamed(const char* suffix) {
    return QStringLiteral("markvault-lite") + QLatin1StringView(suffix);
}

// The wire format: one connection carries one line of UTF-8, either "close" or "open " followed by
// the command line percent-encoded, so that nothing in the command line can end the line early.
constexpr QByteArrayView kClose = "close";
constexpr QByteArrayView kOpen = "open ";

struct Request {
    bool close = false;
    QString commandLine;
};

QString cutForHandOver(const QString& text) {
    QString cut = text.left(CInstanceChecker::kMaxHandOverLength);
    // Half a surrogate pair has no UTF-8 form; the whole character goes instead.
    if (!cut.isEmpty() && cut.back().isHighSurrogate()) {
        cut.chop(1);
    }
    return cut;
}

QByteArray encodeOpen(const QString& commandLine) {
    return kOpen.toByteArray() + cutForHandOver(commandLine).toUtf8().toPercentEncoding() + '\n';
}

QByteArray encodeClose() {
    return kClose.toByteArray() + '\n';
}

// `line` comes without its line end. Anything our own encoders would not have written is refused.
std::optional<Request> decodeRequest(QByteArrayView line) {
    if (line == kClose) {
        return Request{true, {}};
    }
    if (!line.startsWith(kOpen)) {
        return std::nullopt;
    }
    const QByteArray encoded = line.sliced(kOpen.size()).toByteArray();
    const QByteArray utf8 = QByteArray::fromPercentEncoding(encoded);
    if (utf8.toPercentEncoding() != encoded) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(utf8);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return Request{false, cutForHandOver(text)};
}

// A real folder (not a link to one) owned by this user and closed to everybody else.
bool isPrivateFolder(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Creates the folder for this user alone when it is missing. One that exists is used only when it is
// private: someone else may have made it first to read or redirect our socket.
QString privateFolderAt(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return {};
    }
    return isPrivateFolder(path) ? path : QString();
}

QString defaultFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        return runtime;
    }
    const QString shared =
        privateFolderAt(QDir::tempPath() + QStringLiteral("/markvault-") + QString::number(::geteuid()));
    if (!shared.isEmpty()) {
        return shared;
    }
    // Someone else made that name first, or opened it to others: a folder below the user's own
    // cache keeps the guard, so that no copy ever runs without one.
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Markvault");
    QDir().mkpath(cache);
    return privateFolderAt(cache + QStringLiteral("/instance"));
}

// The folder already keeps other users out; this also turns away a peer that got in some other way.
bool isFromThisUser(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

void drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

} // namespace

CInstanceChecker::CInstanceChecker(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? defaultFolder() : privateFolderAt(folder)) {}

CInstanceChecker::~CInstanceChecker() {
    // The socket goes before the lock: once the lock is free, a new first copy may listen at the
    // same path, and closing the server removes whatever socket file is there.
    server_.reset();
    lock_.reset();
}

bool CInstanceChecker::isAnotherCopyRunning() {
    if (server_ != nullptr || takeLock()) {
        return false;
    }
    return lock_ != nullptr && lock_->error() == QLockFile::LockFailedError;
}

bool CInstanceChecker::handOverToRunningCopy(const QString& commandLine) {
    return send(encodeOpen(commandLine));
}

bool CInstanceChecker::closeRunningCopy() {
    return send(encodeClose());
}

bool CInstanceChecker::publishThisCopy() {
    if (server_ != nullptr) {
        return true;
    }
    if (!takeLock()) {
        return false;
    }
    const QString path = socketPath();
    // With the lock in hand, a socket file found here was left by a copy that crashed.
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        return false;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &CInstanceChecker::acceptConnections);
    server_ = std::move(server);
    return true;
}

QString CInstanceChecker::socketPath() const {
    return folder_ + QLatin1Char('/') + fileNamed(".socket");
}

bool CInstanceChecker::takeLock() {
    if (lock_ != nullptr && lock_->isLocked()) {
        return true;
    }
    if (folder_.isEmpty()) {
        return false;
    }
    lock_ = std::make_unique<QLockFile>(folder_ + QLatin1Char('/') + fileNamed(".lock"));
    // A running copy never refreshes its lock, so age proves nothing; a lock is stale only when the
    // process it names is gone, and tryLock then removes it by itself.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

bool CInstanceChecker::send(const QByteArray& request) const {
    // Holding the lock means no other copy runs; whatever answers at the socket path is not one.
    if (folder_.isEmpty() || (lock_ != nullptr && lock_->isLocked())) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kSendTimeoutMs)) {
        return false;
    }
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        // A copy that has stopped reading makes this fail after the time-out instead of hanging.
        if (!socket.waitForBytesWritten(kSendTimeoutMs)) {
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

void CInstanceChecker::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!isFromThisUser(socket->socketDescriptor())) {
            drop(socket);
            continue;
        }
        // Full means too long for any request; readRequest then drops the connection.
        socket->setReadBufferSize(kMaxRequestBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kIdleTimeoutMs, socket, [socket] { drop(socket); });
    }
}

void CInstanceChecker::readRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes) {
            drop(socket);
        }
        return;
    }
    QByteArray line = socket->readLine(kMaxRequestBytes + 1);
    // One request per connection: whatever follows the first line is not read.
    drop(socket);
    if (!line.endsWith('\n')) {
        return;
    }
    line.chop(1);
    const std::optional<Request> request = decodeRequest(line);
    if (!request) {
        return;
    }
    if (request->close) {
        Q_EMIT closeRequested();
        return;
    }
    Q_EMIT handedOver(request->commandLine);
    Q_EMIT showPanelRequested();
}

} // namespace mv::shell
