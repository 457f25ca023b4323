#pragma once

#include "platform/HttpClient.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace mv::store {
class BookmarkTree;
struct BookmarkRecord;
} // namespace mv::store

namespace mv::exchange {

inline constexpr int kCheckWorkers = 6;
inline constexpr char kCheckUserAgent[] = "InetURL:/1.0";

// What the result list shows for an HTTP status, or none when the link is not broken:
// 401 -> 2, 402 -> 402, 404 -> 3, 405-499 -> the status; everything else is fine.
std::optional<int> brokenValue(int httpStatus);
// The text of the list's status column for a value handed on.
QString brokenStatusText(int value);

struct CheckTotals {
    int records = 0; // the RecordList's size
    int empty = 0;   // records without an address
    int checked = 0; // records the workers took
    int broken = 0;
    qint64 seconds = 0;
};

// The five summary lines, "label : value", in the language of the moment.
std::array<QString, 5> summaryLines(const CheckTotals& totals);

// A row of a finished worker's result list, as the WM_CHECK_ROW payload carries it.
struct CheckRow {
    store::BookmarkRecord* record;
    int value;
};

// One run of the link check: deals the records to six shares, checks each share on its own
// thread through one HTTP client, and writes the summary when the last worker ends. Everything it
// reports is posted to `receiver` as application messages: WM_CHECK_ROW (payload CheckRow),
// WM_CHECK_LINE (wParam the line 0-5, payload the text) and WM_CHECK_DONE (payload CheckTotals).
// The tree's records must stay while the run is busy.
class LinkCheckRun {
public:
    LinkCheckRun(const store::BookmarkTree& tree, QObject* receiver, platform::HttpTimeouts timeouts = {});
    ~LinkCheckRun();
    LinkCheckRun(const LinkCheckRun&) = delete;
    LinkCheckRun& operator=(const LinkCheckRun&) = delete;

    // False, and nothing runs, when the tree holds no records.
    bool start();
    // Workers finish the request they are in and take no more.
    void stop();
    bool isRunning() const { return running_.load(); }
    // True from start until the summary is written.
    bool isBusy() const { return busy_.load(); }
    // Blocks until the waiter has written the summary.
    void wait();

    // The addresses dealt to each worker.
    const std::array<std::vector<QString>, kCheckWorkers>& shares() const { return addresses_; }
    int emptyCount() const { return emptyCount_; }

private:
    void work(int index);
    void summarise();

    const store::BookmarkTree& tree_;
    QObject* receiver_;
    platform::HttpTimeouts timeouts_;
    std::array<std::vector<QString>, kCheckWorkers> addresses_;
    std::array<std::vector<store::BookmarkRecord*>, kCheckWorkers> records_;
    int emptyCount_ = 0;
    std::atomic<int> checkedTotal_{0};
    std::atomic<int> brokenTotal_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> busy_{false};
    qint64 startTime_ = 0;
    std::vector<std::thread> workers_;
    std::thread waiter_;
};

// The connectivity test before a check: a TCP connection to a well-known web host.
bool testInternetConnection(const QString& host, int port, long timeoutSeconds);

} // namespace mv::exchange

Q_DECLARE_METATYPE(mv::exchange::CheckRow)
Q_DECLARE_METATYPE(mv::exchange::CheckTotals)
