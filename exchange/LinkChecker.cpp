#include "exchange/LinkChecker.h"

#include "exchange/BrowserRegistry.h"
#include "shell/AppMessage.h"
#include "shell/LocalisedText.h"
#include "store/BookmarkTree.h"

#include <QDateTime>
#include <QMutex>

namespace mv::exchange {
namespace {

// The one program-wide lock under which the run flag changes.
QMutex& programLock() {
    static QMutex lock;
    return lock;
}

qint64 nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

using shell::Text;

} // namespace

std::optional<int> brokenValue(int httpStatus) {
    switch (httpStatus) {
    case 401:
        return 2;
    case 404:
        return 3;
    default:
        break;
    }
    if (httpStatus == 402 || (httpStatus >= 405 && httpStatus <= 499)) {
        return httpStatus;
    }
    return std::nullopt;
}

QString brokenStatusText(int value) {
    if (value == 2) {
        return shell::localText(Text::CheckStatus401);
    }
    if (value == 3) {
        return shell::localText(Text::CheckStatus404);
    }
    return QString::number(value);
}

std::array<QString, 5> summaryLines(const CheckTotals& totals) {
    const std::array<std::pair<Text, qint64>, 5> lines{{{Text::PanelSummaryRecords, totals.records},
                                                        {Text::PanelSummaryEmpty, totals.empty},
                                                        {Text::PanelSummaryChecked, totals.checked},
                                                        {Text::PanelSummaryBroken, totals.broken},
                                                        {Text::PanelSummaryElapsed, totals.seconds}}};
    std::array<QString, 5> texts;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        texts[n] = QStringLiteral("%1 : %2").arg(shell::localText(lines[n].first), QString::number(lines[n].second));
    }
    return texts;
}

bool testInternetConnection(const QString& host, int port, long timeoutSeconds) {
    return platform::canConnect(host, port, timeoutSeconds);
}

LinkCheckRun::LinkCheckRun(const store::BookmarkTree& tree, QObject* receiver, platform::HttpTimeouts timeouts)
    : tree_(tree), receiver_(receiver), timeouts_(timeouts) {}

LinkCheckRun::~LinkCheckRun() {
    stop();
    wait();
}

bool LinkCheckRun::start() {
    if (busy_.load()) {
        return false;
    }
    wait(); // collect the threads of an earlier run
    startTime_ = nowSeconds();
    if (tree_.recordList().empty()) {
        return false;
    }
    for (int share = 0; share < kCheckWorkers; ++share) {
        addresses_[static_cast<std::size_t>(share)].clear();
        records_[static_cast<std::size_t>(share)].clear();
    }
    emptyCount_ = 0;
    checkedTotal_ = 0;
    brokenTotal_ = 0;
    // Dealt in turn; addresses are copied now so that workers never read a record.
    std::size_t next = 0;
    for (store::BookmarkRecord* record : tree_.recordList()) {
        if (record->fingerprint == store::kNoFingerprint) {
            ++emptyCount_;
            continue;
        }
        addresses_[next].push_back(store::slotText(record->address));
        records_[next].push_back(record);
        next = (next + 1) % kCheckWorkers;
    }
    {
        const QMutexLocker lock(&programLock());
        running_ = true;
    }
    busy_ = true;
    for (int share = 0; share < kCheckWorkers; ++share) {
        if (!addresses_[static_cast<std::size_t>(share)].empty()) {
            workers_.emplace_back(&LinkCheckRun::work, this, share);
        }
    }
    waiter_ = std::thread([this] {
        for (std::thread& worker : workers_) {
            worker.join();
        }
        summarise();
    });
    return true;
}

void LinkCheckRun::stop() {
    const QMutexLocker lock(&programLock());
    running_ = false;
}

void LinkCheckRun::wait() {
    if (waiter_.joinable()) {
        waiter_.join();
    }
    workers_.clear();
}

void LinkCheckRun::work(int index) {
    const QString prefix =
        QStringLiteral("%1 %2 : ").arg(shell::localText(Text::PanelCheckThread), QString::number(index + 1));
    const auto line = [this, index](const QString& text) {
        shell::postAppMessage(receiver_, shell::WM_CHECK_LINE, static_cast<std::uintptr_t>(index), 0, text);
    };
    const qint64 started = nowSeconds();
    const std::vector<QString>& share = addresses_[static_cast<std::size_t>(index)];
    int taken = 0;
    int broken = 0;
    platform::HttpSession session(QString::fromLatin1(kCheckUserAgent), timeouts_);
    for (std::size_t n = 0; session.isOpen() && n < share.size() && running_.load(); ++n) {
        ++taken;
        QString address = share[n];
        if (!isWebAddress(address)) {
            continue;
        }
        line(prefix + address);
        const platform::StatusResult result = session.status(address);
        if (result.kind == platform::StatusResult::Kind::NotOpened) {
            continue;
        }
        if (result.kind == platform::StatusResult::Kind::NoStatus) {
            break;
        }
        if (const auto value = brokenValue(result.status)) {
            ++broken;
            shell::postAppMessage(receiver_, shell::WM_CHECK_ROW, 0, 0,
                                  QVariant::fromValue(CheckRow{records_[static_cast<std::size_t>(index)][n], *value}));
        }
    }
    brokenTotal_ += broken;
    checkedTotal_ += taken;
    line(QStringLiteral("%1%2 : %3 ; %4 : %5 ; %6 : %7")
             .arg(prefix, shell::localText(Text::PanelCheckChecked), QString::number(taken),
                  shell::localText(Text::PanelCheckBroken), QString::number(broken),
                  shell::localText(Text::PanelCheckElapsed), QString::number(nowSeconds() - started)));
}

void LinkCheckRun::summarise() {
    {
        const QMutexLocker lock(&programLock());
        running_ = false;
    }
    CheckTotals totals;
    totals.records = static_cast<int>(tree_.recordList().size());
    totals.empty = emptyCount_;
    totals.checked = checkedTotal_.load();
    totals.broken = brokenTotal_.load();
    totals.seconds = nowSeconds() - startTime_;
    const std::array<QString, 5> lines = summaryLines(totals);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        shell::postAppMessage(receiver_, shell::WM_CHECK_LINE, n, 0, lines[n]);
    }
    shell::postAppMessage(receiver_, shell::WM_CHECK_LINE, 5, 0, QString());
    // Not busy before the summary arrives, so whoever receives it may start again or close; the
    // owner's destructor still joins this thread.
    busy_ = false;
    shell::postAppMessage(receiver_, shell::WM_CHECK_DONE, 0, 0, QVariant::fromValue(totals));
}

} // namespace mv::exchange
