#pragma once

#include "foundation/LocalisedText.h"
#include "platform/HttpClient.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace mv::store {
class BookmarkTree;
} // namespace mv::store

namespace mv::exchange {

inline constexpr int kCheckWorkers = 6;
inline constexpr char kCheckUserAgent[] = "InetURL:/1.0";

// What the result list shows for an HTTP status, or none when the link is not broken:
// 401 -> 2, 402 -> 402, 404 -> 3, 405-499 -> the status; everything else is fine.
std::optional<int> brokenValue(int httpStatus);
// The text of the list's status column for a value handed on.
QString brokenStatusText(int value, const foundation::LocalisedTexts& texts);

struct CheckTotals {
    int records = 0; // the RecordList's size when the run started
    int empty = 0;   // records without an address
    int checked = 0; // records the workers took
    int broken = 0;
    qint64 seconds = 0;
};

// The five summary lines, "label : value".
std::array<QString, 5> summaryLines(const CheckTotals& totals, const foundation::LocalisedTexts& texts);

// A link as the run copied it from its record on the user-interface thread; workers see only this.
struct CheckLink {
    std::uint32_t handle; // the record's treeItem
    QString title;
    QString address;
};

// A broken link, as the WM_CHECK_ROW payload carries it. `handle` names the tree item
// (BookmarkTree::itemForHandle on the user-interface thread); the item may be gone by the time
// the row arrives, so title and address travel with it.
struct CheckRow {
    std::uint32_t handle;
    int value;
    QString title;
    QString address;
};

// One run of the link check: deals the links to six shares, checks each share on its own thread
// through one HTTP client, and writes the summary when the last worker ends. Everything it reports
// is posted to `receiver` as application messages: WM_CHECK_ROW (payload CheckRow), WM_CHECK_LINE
// (wParam the line 0-5, payload the text) and WM_CHECK_DONE (payload CheckTotals).
// The tree is read by start() only, on the calling thread; the threads never touch it, so items
// may be deleted while the run is busy.
class LinkCheckRun {
public:
    LinkCheckRun(const store::BookmarkTree& tree, QObject* receiver, foundation::LocalisedTexts texts,
                 platform::HttpTimeouts timeouts = {});
    ~LinkCheckRun();
    LinkCheckRun(const LinkCheckRun&) = delete;
    LinkCheckRun& operator=(const LinkCheckRun&) = delete;

    // False, and nothing runs, when the tree holds no records or a run is still busy.
    bool start();
    // Workers finish the request they are in and take no more.
    void stop();
    bool isRunning() const { return running_.load(); }
    // True from start until the summary is written.
    bool isBusy() const { return busy_.load(); }
    // Blocks until the waiter has written the summary.
    void wait();

    // The links dealt to each worker by the last start().
    const std::array<std::vector<CheckLink>, kCheckWorkers>& shares() const { return shares_; }
    int emptyCount() const { return emptyCount_; }

private:
    void work(int index);
    void summarise();

    const store::BookmarkTree& tree_;
    QObject* receiver_;
    const foundation::LocalisedTexts texts_;
    const platform::HttpTimeouts timeouts_;
    std::array<std::vector<CheckLink>, kCheckWorkers> shares_;
    int recordCount_ = 0;
    int emptyCount_ = 0;
    std::atomic<int> checkedTotal_{0};
    std::atomic<int> brokenTotal_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> busy_{false};
    qint64 startTime_ = 0;
    std::vector<std::thread> workers_;
    std::thread waiter_;
};

// The connectivity test before a check: a connection to a well-known web host, or to the proxy
// the workers would use for it.
bool testInternetConnection(const QString& host, int port, long timeoutSeconds);

} // namespace mv::exchange

Q_DECLARE_METATYPE(mv::exchange::CheckRow)
Q_DECLARE_METATYPE(mv::exchange::CheckTotals)
