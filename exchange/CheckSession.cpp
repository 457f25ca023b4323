/*
 * Ties a LinkCheckRun to a receiver that reports back to this session, which forwards each report
 * to the consumer currently set and keeps busy_ from a successful start until the summary. After
 * release nothing is forwarded; the session is deleted at once when no summary is pending,
 * otherwise when checkDone arrives.
 */
#include "exchange/CheckSession.h"

namespace mv::exchange {

CheckSession::CheckSession(const store::BookmarkTree& tree, foundation::LocalisedTexts texts,
                           std::function<void()> playCheckEnd, platform::HttpTimeouts timeouts)
    : playCheckEnd_(std::move(playCheckEnd)), receiver_(*this, &tree,
                                                        [this] {
                                                            // Only a check someone still watches ends
                                                            // with its sound.
                                                            if (consumer_ != nullptr && playCheckEnd_) {
                                                                playCheckEnd_();
                                                            }
                                                        }),
      run_(tree, &receiver_, std::move(texts), timeouts) {}

CheckSession::~CheckSession() = default;

bool CheckSession::start() {
    // A start that fails leaves the session not busy, so a later release deletes it straight away.
    busy_ = run_.start();
    return busy_;
}

void CheckSession::stop() {
    run_.stop();
}

std::array<int, kCheckWorkers> CheckSession::shareSizes() const {
    std::array<int, kCheckWorkers> sizes{};
    for (std::size_t n = 0; n < sizes.size(); ++n) {
        sizes[n] = static_cast<int>(run_.shares()[n].size());
    }
    return sizes;
}

void CheckSession::release(QObject* keeper) {
    consumer_ = nullptr;
    released_ = true;
    run_.stop();
    setParent(keeper);
    // Without a pending summary no checkDone will come to delete the session, so it is deleted
    // here.
    if (!busy_) {
        deleteLater();
    }
}

void CheckSession::checkRow(const CheckRow& row) {
    if (consumer_ != nullptr) {
        consumer_->checkRow(row);
    }
}

void CheckSession::checkLine(int line, const QString& text) {
    if (consumer_ != nullptr) {
        consumer_->checkLine(line, text);
    }
}

void CheckSession::checkDone(const CheckTotals& totals) {
    // Cleared before the consumer is told, so isBusy already reads false inside its checkDone.
    busy_ = false;
    if (consumer_ != nullptr) {
        consumer_->checkDone(totals);
    }
    // deleteLater rather than delete: this call comes from the receiver member's own event
    // handling, which must not be destroyed while it runs.
    if (released_) {
        deleteLater();
    }
}

} // namespace mv::exchange
