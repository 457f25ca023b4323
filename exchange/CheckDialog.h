#pragma once

#include "exchange/CheckList.h"
#include "exchange/CheckReceiver.h"
#include "platform/HttpClient.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace mv::widgets {
class IconList;
} // namespace mv::widgets
namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
struct BookmarkRecord;
} // namespace mv::store

namespace mv::exchange {

class CheckSession;
class CheckBusyIndicator;

// The list of broken links (filled live by the link check, which starts when the dialog shows) or
// of duplicated bookmarks (filled when it opens). Listed bookmarks can be opened and deleted from
// the tree; leaving with "Done" or the first button can clear the empty bookmarks too. Stop and
// the window's close button answer at once: a check still waiting for a server goes on out of
// sight and ends by itself.
class CheckDialog : public QDialog, private CheckConsumer {
    Q_OBJECT
public:
    enum Column { BrowserColumn = 0, NameColumn = 1, UrlColumn = 2, StatusColumn = 3 };
    static constexpr QSize kMinimumSize{640, 480};
    static constexpr int kProgressLines = 6;

    struct Hooks {
        // The question before deleting (the prompt that can be switched off); true goes ahead.
        std::function<bool()> confirmDelete;
        // Opens a bookmark as the tree's double click does.
        std::function<void(store::BookmarkItem*)> visit;
        // Links whose last bookmark went with a deletion here (fingerprint and address): their
        // last-visited rows go too.
        std::function<void(std::uint32_t fingerprint, const QString& address)> linkGone;
        // Keeps a check that outlives the dialog until it has ended; none: the check keeps itself.
        QObject* keeper = nullptr;
        platform::HttpTimeouts timeouts{};
    };

    CheckDialog(CheckMode mode, foundation::AppContext& context, store::BookmarkDocument& document,
                const widgets::IconList& icons, Hooks hooks, QWidget* parent = nullptr);
    ~CheckDialog() override;
    CheckDialog(const CheckDialog&) = delete;
    CheckDialog& operator=(const CheckDialog&) = delete;

    CheckMode mode() const { return mode_; }
    // From the start of a check until its summary: the running look, deletions refused.
    bool isRunning() const { return running_; }
    // A check whose requests have not all ended yet (after Stop too).
    bool isCheckBusy() const;

    // A row for the record; `status` is the check's value for a broken link, -1 for a duplicate.
    void addResultRow(const store::BookmarkRecord& record, int status);
    int rowCount() const;
    std::uint32_t rowHandle(int row) const;
    QString rowText(int row, int column) const;

    // The toolbar's commands, the Delete key, a double click and a click on a column header.
    void deleteSelected();
    void deleteAll();
    void gotoLink(int row);
    void sortBy(int column);

    QTreeWidget& list() { return *list_; }
    QLabel& header() { return *header_; }
    QLabel& listCaption() { return *caption_; }
    QLabel& progressLine(int line) { return *lines_.at(static_cast<std::size_t>(line)); }
    QProgressBar& progress() { return *progress_; }
    QPushButton& firstButton() { return *first_; }
    QPushButton& doneButton() { return *done_; }
    QCheckBox& clearEmpty() { return *clearEmpty_; }
    QToolButton& deleteSelectedTool() { return *deleteSelectedTool_; }
    QToolButton& deleteAllTool() { return *deleteAllTool_; }
    QToolButton& gotoTool() { return *gotoTool_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkRow(const CheckRow& row) override;
    void checkLine(int line, const QString& text) override;
    void checkDone(const CheckTotals& totals) override;

    void buildToolBar();
    void setTexts();
    void layoutControls();
    void startRun();
    void showRunning(bool running);
    void fillDuplicates();
    void pressFirstButton();
    void pressDone();
    void leave();
    // Deletes the bookmarks of these rows (ascending) from the tree and the rows from the list.
    void deleteRows(const std::vector<int>& rows);
    void rewriteHeader();
    void letCheckGo();
    QString countHeader() const;

    CheckMode mode_;
    foundation::AppContext& context_;
    store::BookmarkDocument& document_;
    const widgets::IconList& icons_;
    Hooks hooks_;
    CheckBusyIndicator* indicator_;
    QLabel* header_;
    QProgressBar* progress_;
    QLabel* caption_;
    QWidget* toolBar_;
    QToolButton* deleteSelectedTool_ = nullptr;
    QToolButton* deleteAllTool_ = nullptr;
    QToolButton* gotoTool_ = nullptr;
    QTreeWidget* list_;
    std::array<QLabel*, kProgressLines> lines_{};
    QPushButton* first_;
    QPushButton* done_;
    QCheckBox* clearEmpty_;
    std::unique_ptr<CheckSession> session_;
    CheckProgress checkProgress_;
    bool started_ = false;
    bool running_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace mv::exchange
