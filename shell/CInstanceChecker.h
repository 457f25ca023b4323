#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace mv::shell {

// Keeps one copy of the program per user. The first start holds a lock file and listens on a local
// socket beside it, both in a folder only the user can enter; a later start finds the lock taken and
// sends its command line, or the close request of "-k", through the socket, then ends. A lock left
// by a crashed copy is taken over, and its socket file replaced.
class CInstanceChecker : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxHandOverLength = 255;

    // `folder` empty: $XDG_RUNTIME_DIR when it is the user's own and closed to others, else a
    // "markvault-<uid>" folder in the temp folder, created for the user alone, else (someone else
    // made that one, or opened it) "Markvault/instance" in the user's cache folder. A folder that
    // others can enter or that belongs to someone else is never used.
    explicit CInstanceChecker(const QString& folder = {}, QObject* parent = nullptr);
    ~CInstanceChecker() override;
    CInstanceChecker(const CInstanceChecker&) = delete;
    CInstanceChecker& operator=(const CInstanceChecker&) = delete;

    // True when another copy holds the lock. When none does, this checker keeps the lock, so a start
    // racing this one is told that a copy runs.
    bool isAnotherCopyRunning();
    // Hands the command line (cut at kMaxHandOverLength characters) to the running copy, which opens
    // it when it is a path and shows its panel in any case. False when the running copy could not be
    // reached.
    bool handOverToRunningCopy(const QString& commandLine);
    // Asks the running copy to end through its Exit command; false when none could be reached.
    bool closeRunningCopy();
    // Takes the lock (if isAnotherCopyRunning did not already) and starts listening; true when this
    // copy is now the recorded one.
    bool publishThisCopy();

Q_SIGNALS:
    // A second start handed this over (possibly empty).
    void handedOver(const QString& commandLine);
    // A second start wants the panel shown; follows handedOver, also for an empty command line.
    void showPanelRequested();
    // A start with "-k".
    void closeRequested();

private:
    QString socketPath() const;
    bool takeLock();
    bool send(const QByteArray& request) const;
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace mv::shell
