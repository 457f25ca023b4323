/*
 * Runs the update check. A worker thread downloads the reply, reads the newest version out of a
 * ZIP member, compares it with the compiled-in version and posts the outcome to the receiver as an
 * application message. The running flag lets one check run at a time, and the thread clears it
 * itself when it ends. The thread object is joined before a new check starts and on destruction.
 */
#include "shell/UpdateCheck.h"

#include "foundation/AppMessage.h"
#include "platform/HttpClient.h"
#include "store/ZipArchive.h"

#include <vector>

namespace mv::shell {
namespace {

constexpr qsizetype kVersionBlock = 312;
constexpr qsizetype kMajorOffset = 24;
constexpr qsizetype kMinorOffset = 25;
// The largest reply the download is told to accept, 1 MiB.
constexpr qint64 kMaxReplyBytes = qint64{1024} * 1024;
// A manual check that fails shows the error's own message, at most this long.
constexpr qsizetype kMaxFailureTextLength = 254;

} // namespace

std::optional<ProgramVersion> parseProductVersion(const QString& productVersion) {
    QString text = productVersion;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    text.remove(QLatin1Char(' '));
    text = text.left(3);
    if (text.size() < 3 || !text.front().isDigit() || !text.back().isDigit()) {
        return std::nullopt;
    }
    return ProgramVersion{text.front().digitValue(), text.back().digitValue()};
}

std::optional<ProgramVersion> ownVersion() {
    return parseProductVersion(QStringLiteral(MARKVAULT_VERSION));
}

std::optional<ProgramVersion> newestVersionIn(const QByteArray& reply) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(reply.constData()),
                                              static_cast<std::size_t>(reply.size()));
    store::ZipReader archive(bytes);
    const auto size = archive.memberSize("mvd");
    // The member must hold the whole 312-byte block, so bytes 24 and 25 read below lie inside it.
    if (!size || *size < static_cast<std::uint64_t>(kVersionBlock)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> block(kVersionBlock);
    if (!archive.readMember("mvd", block)) {
        return std::nullopt;
    }
    // Each value is one byte, 0 to 255, so it fits the 8-bit field the message packs it into.
    return ProgramVersion{block[kMajorOffset], block[kMinorOffset]};
}

UpdateChecker::~UpdateChecker() {
    wait();
}

bool UpdateChecker::start(bool manual, bool updateOptionOn) {
    bool idle = false;
    // compare_exchange_strong sets running_ only when it was false, so two callers can never both
    // start a check.
    if (!updateOptionOn || !running_.compare_exchange_strong(idle, true)) {
        return false;
    }
    if (thread_.joinable()) {
        thread_.join(); // the previous check has ended; collect its thread
    }
    // The thread receives this, so the checker must outlive the thread. The destructor's wait()
    // joins the thread first.
    thread_ = std::thread(&UpdateChecker::check, this, manual);
    return true;
}

void UpdateChecker::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void UpdateChecker::check(bool manual) {
    QByteArray reply;
    const std::optional<QString> error =
        platform::HttpSession(QString::fromLatin1("InetURL:/1.0")).download(site_ + path_, reply, kMaxReplyBytes);
    if (error) {
        if (manual) {
            foundation::postAppMessage(receiver_, foundation::WM_UPDATE_RESULT,
                                       static_cast<std::uintptr_t>(UpdateOutcome::Failed), 0,
                                       error->left(kMaxFailureTextLength));
        }
        // Cleared only after the result is posted, so the next check cannot start until this one
        // has reported.
        running_ = false;
        return;
    }
    // The small reply is read from memory: it never needs a file in the shared temporary folder,
    // where a fixed name could be a link planted by another user.
    const auto newest = newestVersionIn(reply);
    // Both versions must be known. Against own 1.9, newest 2.0 is newer by major and 1.10 is newer
    // by minor, while 1.9 is not newer.
    const bool newer = newest && own_ &&
                       (newest->major > own_->major || (newest->major == own_->major && newest->minor > own_->minor));
    if (newer) {
        // Major 2 and minor 5 pack into lParam as 2 | 5 << 8 = 0x0502.
        foundation::postAppMessage(receiver_, foundation::WM_UPDATE_RESULT,
                                   static_cast<std::uintptr_t>(UpdateOutcome::Newer),
                                   newest->major | (newest->minor << 8));
    } else if (manual) {
        foundation::postAppMessage(receiver_, foundation::WM_UPDATE_RESULT,
                                   static_cast<std::uintptr_t>(UpdateOutcome::UpToDate), 0);
    }
    running_ = false;
}

} // namespace mv::shell
