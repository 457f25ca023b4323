#pragma once

#include "exchange/LinkChecker.h"

#include <QObject>

#include <functional>

namespace mv::store {
class BookmarkTree;
} // namespace mv::store

namespace mv::exchange {

// What shows a link check: the dialog's list and progress lines, or the command-line tool.
class CheckConsumer {
public:
    virtual ~CheckConsumer() = default;
    virtual void checkRow(const CheckRow& row) = 0;
    virtual void checkLine(int line, const QString& text) = 0;
    virtual void checkDone(const CheckTotals& totals) = 0;
};

// Lives on the user-interface thread and hands the run's posted messages to the consumer there;
// plays the "check_end" sound with the summary. A row whose item has left `tree` since the run
// started (the user deleted it meanwhile) is dropped, so every row the consumer gets names a live
// item. Without a tree every row is handed on.
class CheckReceiver : public QObject {
public:
    CheckReceiver(CheckConsumer& consumer, const store::BookmarkTree* tree, std::function<void()> playCheckEnd = {})
        : consumer_(consumer), tree_(tree), playCheckEnd_(std::move(playCheckEnd)) {}

    bool event(QEvent* event) override;

private:
    CheckConsumer& consumer_;
    const store::BookmarkTree* tree_;
    std::function<void()> playCheckEnd_;
};

} // namespace mv::exchange
