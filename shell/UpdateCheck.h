#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

namespace mv::shell {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
};

// A version resource string ("1, 2, 0, 0" or "1.2.0") read the way the update check reads it:
// commas to dots, blanks removed, the first three characters, their first and last digit.
std::optional<ProgramVersion> parseProductVersion(const QString& productVersion);
// This program's version, compiled in from the build's project version.
std::optional<ProgramVersion> ownVersion();

// The newest release named by an update reply: a ZIP archive whose member "mvd" holds at least
// 312 bytes, the major version at byte 24 and the minor at byte 25.
std::optional<ProgramVersion> newestVersionIn(const QByteArray& reply);

enum class UpdateOutcome { Failed = 0, UpToDate = 1, Newer = 2 };

// Asks the maker's site whether a newer version exists, on a thread of its own, one check at a
// time, and posts WM_UPDATE_RESULT (wParam the outcome; lParam the newest version as major |
// minor << 8; the error text as payload of a failed manual check) to `receiver`. An automatic
// check reports only a newer version.
class UpdateChecker {
public:
    // `site` ends with "/"; `path` is relative to it ("download/fup").
    UpdateChecker(QObject* receiver, QString site, QString path, std::optional<ProgramVersion> own = ownVersion())
        : receiver_(receiver), site_(std::move(site)), path_(std::move(path)), own_(own) {}
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // Does nothing, and returns false, when the update option is off or a check is running.
    bool start(bool manual, bool updateOptionOn);
    bool isRunning() const { return running_.load(); }
    void wait();

private:
    void check(bool manual);

    QObject* receiver_;
    QString site_;
    QString path_;
    std::optional<ProgramVersion> own_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

} // namespace mv::shell
