#pragma once

#include "exchange/CheckReceiver.h"
#include "exchange/LinkChecker.h"

#include <QObject>

#include <array>
#include <functional>

namespace mv::exchange {

// One run of the link check together with the receiver its workers post to. The check dialog
// shows what it reports while the dialog is open. When the dialog goes before the run has ended,
// the session is handed to a keeper and lives on alone: the workers finish the requests they are
// in (a stalled server is given up on after its time-out), nothing is shown any more, and the
// session deletes itself once the summary has come in.
class CheckSession : public QObject, private CheckConsumer {
public:
    CheckSession(const store::BookmarkTree& tree, foundation::LocalisedTexts texts, std::function<void()> playCheckEnd,
                 platform::HttpTimeouts timeouts = {});
    ~CheckSession() override;
    CheckSession(const CheckSession&) = delete;
    CheckSession& operator=(const CheckSession&) = delete;

    // False, and nothing runs, when the tree holds no records.
    bool start();
    // No new request starts; the summary follows when the requests under way have ended.
    void stop();
    // From a successful start until its summary has arrived.
    bool isBusy() const { return busy_; }
    bool isStopped() const { return !run_.isRunning(); }
    // How many links each worker was dealt.
    std::array<int, kCheckWorkers> shareSizes() const;

    // Where the rows, lines and summary go; none: nowhere.
    void setConsumer(CheckConsumer* consumer) { consumer_ = consumer; }
    // The shower is gone: `keeper` owns the session until it has ended, and it ends by itself.
    void release(QObject* keeper);

private:
    void checkRow(const CheckRow& row) override;
    void checkLine(int line, const QString& text) override;
    void checkDone(const CheckTotals& totals) override;

    CheckConsumer* consumer_ = nullptr;
    std::function<void()> playCheckEnd_;
    // Declared before the run: the run's threads post to it until the run has been joined.
    CheckReceiver receiver_;
    LinkCheckRun run_;
    bool busy_ = false;
    bool released_ = false;
};

} // namespace mv::exchange
