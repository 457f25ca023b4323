#include "exchange/LinkChecker.h"

#include "foundation/AppMessage.h"
#include "foundation/BrowserRegistry.h"
#include "store/BookmarkTree.h"

#include <QDateTime>

namespace mv::exchange {
namespace {

qint64 nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

using foundation::Text;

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

QString brokenStatusText(int value, const foundation::LocalisedTexts& texts) {
    if (value == 2) {
        return texts.text(Text::CheckStatus401);
    }
    if (value == 3) {
        return texts.text(Text::CheckStatus404);
    }
    return QString::number(value);
}

std::array<QString, 5> summaryLines(const CheckTotals& totals, const foundation::LocalisedTexts& texts) {
    const std::array<std::pair<Text, qint64>, 5> lines{{{Text::PanelSummaryRecords, totals.records},
                                                        {Text::PanelSummaryEmpty, totals.empty},
                                                        {Text::PanelSummaryChecked, totals.checked},
                                                        {Text::PanelSummaryBroken, totals.broken},
                                                        {Text::PanelSummaryElapsed, totals.seconds}}};
    std::array<QString, 5> out;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        out[n] = QStringLiteral("%1 : %2").arg(texts.text(lines[n].first), QString::number(lines[n].second));
    }
    return out;
}

bool testInternetConnection(const QString& host, int port, long timeoutSeconds) {
    return platform::canConnect(host, port, timeoutSeconds);
}

LinkCheckRun::LinkCheckRun(const store::BookmarkTree& tree, QObject* receiver, foundation::LocalisedTexts texts,
                           platform::HttpTimeouts timeouts)
    : tree_(tree), receiver_(receiver), texts_(std::move(texts)), timeouts_(timeouts) {}

LinkCheckRun::~LinkCheckRun() {
    stop();
    wait();
}

bool LinkCheckRun::start() {
    if (busy_.load()) {
        return false;
    }
    wait(); // collect the threads of an earlier run
    // Registered here, on the user-interface thread, so that no two workers register them at once
    // when they post their first row.
    qRegisterMetaType<CheckRow>();
    qRegisterMetaType<CheckTotals>();
    startTime_ = nowSeconds();
    if (tree_.recordList().empty()) {
        return false;
    }
    for (std::vector<CheckLink>& share : shares_) {
        share.clear();
    }
    recordCount_ = static_cast<int>(tree_.recordList().size());
    emptyCount_ = 0;
    checkedTotal_ = 0;
    brokenTotal_ = 0;
    // Dealt in turn. Everything a worker needs is copied here, on the tree's thread: the user may
    // delete items while the run is busy, and the workers must never see a record.
    std::size_t next = 0;
    for (const store::BookmarkRecord* record : tree_.recordList()) {
        if (record->fingerprint == store::kNoFingerprint) {
            ++emptyCount_;
            continue;
        }
        shares_[next].push_back({record->treeItem, store::slotText(record->title), store::slotText(record->address)});
        next = (next + 1) % kCheckWorkers;
    }
    running_ = true;
    busy_ = true;
    for (int share = 0; share < kCheckWorkers; ++share) {
        if (!shares_[static_cast<std::size_t>(share)].empty()) {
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
    running_ = false;
}

void LinkCheckRun::wait() {
    if (waiter_.joinable()) {
        waiter_.join();
    }
    workers_.clear();
}

void LinkCheckRun::work(int index) {
    // "Thread 3 : " — the text of the line follows after one more space.
    const QString prefix =
        QStringLiteral("%1 %2 : ").arg(texts_.text(Text::PanelCheckThread), QString::number(index + 1));
    const auto line = [this, index, &prefix](const QString& text) {
        foundation::postAppMessage(receiver_, foundation::WM_CHECK_LINE, static_cast<std::uintptr_t>(index), 0,
                                   QStringLiteral("%1 %2").arg(prefix, text));
    };
    const qint64 started = nowSeconds();
    const std::vector<CheckLink>& share = shares_[static_cast<std::size_t>(index)];
    int taken = 0;
    int broken = 0;
    platform::HttpSession session(QString::fromLatin1(kCheckUserAgent), timeouts_, &running_);
    for (std::size_t n = 0; session.isOpen() && n < share.size() && running_.load(); ++n) {
        const CheckLink& link = share[n];
        const std::optional<QString> address = foundation::webAddress(link.address);
        if (!address) {
            ++taken;
            continue;
        }
        line(*address);
        const platform::StatusResult result = session.status(*address);
        // A request that the stop cut short checked nothing, and the summary must not count it.
        if (result.kind != platform::StatusResult::Kind::Status && !running_.load()) {
            break;
        }
        ++taken;
        // No connection, or a host that hung up without an answer: nothing says the link is
        // broken, and the next link of the share may well be on another host.
        if (result.kind != platform::StatusResult::Kind::Status) {
            continue;
        }
        if (const auto value = brokenValue(result.status)) {
            ++broken;
            foundation::postAppMessage(receiver_, foundation::WM_CHECK_ROW, 0, 0,
                                       QVariant::fromValue(CheckRow{link.handle, *value, link.title, link.address}));
        }
    }
    brokenTotal_ += broken;
    checkedTotal_ += taken;
    line(QStringLiteral("%1 : %2 ; %3 : %4 ; %5 : %6")
             .arg(texts_.text(Text::PanelCheckChecked), QString::number(taken), texts_.text(Text::PanelCheckBroken),
                  QString::number(broken), texts_.text(Text::PanelCheckElapsed),
                  QString::number(nowSeconds() - started)));
}

void LinkCheckRun::summarise() {
    running_ = false;
    CheckTotals totals;
    totals.records = recordCount_;
    totals.empty = emptyCount_;
    totals.checked = checkedTotal_.load();
    totals.broken = brokenTotal_.load();
    totals.seconds = nowSeconds() - startTime_;
    const std::array<QString, 5> lines = summaryLines(totals, texts_);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        foundation::postAppMessage(receiver_, foundation::WM_CHECK_LINE, n, 0, lines[n]);
    }
    foundation::postAppMessage(receiver_, foundation::WM_CHECK_LINE, 5, 0, QString());
    // Not busy before the summary arrives, so whoever receives it may start again or close; the
    // owner's destructor still joins this thread.
    busy_ = false;
    foundation::postAppMessage(receiver_, foundation::WM_CHECK_DONE, 0, 0, QVariant::fromValue(totals));
}

} // namespace mv::exchange
