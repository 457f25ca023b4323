/*
 * Shows the results of a broken-links check or a duplicates search as a flat list, one row per
 * bookmark, each row keeping its tree item's handle so that deleting or opening looks the item up
 * again in the document's tree. In duplicates mode the rows are filled in the constructor; in
 * broken-links mode a CheckSession is started on the first show with the dialog as its consumer,
 * and checkRow, checkLine and checkDone take its rows, progress lines and totals. While the check
 * runs, the list, tool bar and Done button are disabled. Every way of closing goes through done(),
 * which stops the spinner and either destroys the session or, if it is still busy, hands it to the
 * keeper hook.
 */
#include "exchange/CheckDialog.h"

#include "exchange/CheckSession.h"
#include "foundation/AppContext.h"
#include "options/SoundEffects.h"
#include "store/BookmarkDocument.h"
#include "store/TreeOperations.h"
#include "widgets/IconList.h"
#include "widgets/ProgramIcon.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace mv::exchange {

// The picture at the top left: a turning arc while the check runs, the program's ribbon otherwise.
class CheckBusyIndicator : public QWidget {
public:
    // The timer advances the angle by 18 degrees every 60 ms, so a full turn takes 20 steps (1.2
    // s); each step repaints.
    explicit CheckBusyIndicator(QWidget* parent) : QWidget(parent) {
        timer_.setInterval(kStepMs);
        connect(&timer_, &QTimer::timeout, this, [this] {
            angle_ = (angle_ + kStepDegrees) % 360;
            update();
        });
    }
    // The timer is the only record of spinning: isSpinning and paintEvent both read it, and
    // update() swaps arc and ribbon at once.
    void setSpinning(bool spinning) {
        spinning ? timer_.start() : timer_.stop();
        update();
    }
    bool isSpinning() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = std::min(width(), height());
        if (!timer_.isActive()) {
            painter.drawPixmap(0, 0, widgets::bookmarkRibbon(side, widgets::kRestingBlue, devicePixelRatioF()));
            return;
        }
        // The ring is inset by 4 px so the 4 px pen stays inside the widget. QPainter angles are
        // in sixteenths of a degree and the start is negated so the arc moves clockwise as the
        // angle grows; at angle 90 the arc starts at -1440 (-90°) and spans 100°.
        const QRectF ring = QRectF(0, 0, side, side).adjusted(4, 4, -4, -4);
        painter.setPen(QPen(palette().color(QPalette::Midlight), 4));
        painter.drawEllipse(ring);
        painter.setPen(QPen(widgets::kRestingBlue, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, -angle_ * 16, 100 * 16);
    }

private:
    static constexpr int kStepMs = 60;
    static constexpr int kStepDegrees = 18;
    QTimer timer_;
    int angle_ = 0;
};

namespace {

using foundation::Text;

// The data role on BrowserColumn that holds each row's tree item handle; rowHandle reads it back.
constexpr int kHandleRole = Qt::UserRole;
constexpr int kToolButtonSize = 24;
constexpr QSize kButtonSize{170, 28};
constexpr QSize kStartSize{720, 560};

QToolButton* toolButton(const QIcon& icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(kToolButtonSize, kToolButtonSize);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

} // namespace

CheckDialog::CheckDialog(CheckMode mode, foundation::AppContext& context, store::BookmarkDocument& document,
                         const widgets::IconList& icons, Hooks hooks, QWidget* parent)
    : QDialog(parent), mode_(mode), context_(context), document_(document), icons_(icons), hooks_(std::move(hooks)),
      indicator_(new CheckBusyIndicator(this)), header_(new QLabel(this)), progress_(new QProgressBar(this)),
      caption_(new QLabel(this)), toolBar_(new QWidget(this)), list_(new QTreeWidget(this)),
      first_(new QPushButton(this)), done_(new QPushButton(this)), clearEmpty_(new QCheckBox(this)) {
    setObjectName(mode_ == CheckMode::BrokenLinks ? QStringLiteral("brokenLinksDialog")
                                                  : QStringLiteral("duplicatesDialog"));
    setWindowIcon(widgets::ribbonIcon());
    setMinimumSize(kMinimumSize);
    resize(kStartSize);
    setSizeGripEnabled(true);

    header_->setObjectName(QStringLiteral("heading"));
    header_->setWordWrap(true);
    caption_->setObjectName(QStringLiteral("listCaption"));
    progress_->setFormat(QStringLiteral("%v / %m"));
    progress_->setVisible(false);
    buildToolBar();

    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setIconSize(QSize(16, 16));
    list_->header()->setSectionsClickable(true);
    list_->header()->setStretchLastSection(true);
    // The filter lets eventFilter turn the Delete key on the list into deleteSelected.
    list_->installEventFilter(this);
    // Labels and widths come from checkColumns for this mode, so the column count follows the
    // mode.
    const std::vector<CheckColumn> columns = checkColumns(mode_, context_.texts());
    list_->setColumnCount(static_cast<int>(columns.size()));
    QStringList labels;
    for (const CheckColumn& column : columns) {
        labels.append(column.label);
    }
    list_->setHeaderLabels(labels);
    for (std::size_t n = 0; n < columns.size(); ++n) {
        list_->setColumnWidth(static_cast<int>(n), columns[n].width);
    }
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CheckDialog::sortBy);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { gotoLink(list_->indexOfTopLevelItem(item)); });

    // The progress lines exist in both modes so that layoutControls and checkLine can index them,
    // but they are shown only for broken links.
    for (QLabel*& line : lines_) {
        line = new QLabel(this);
        line->setVisible(mode_ == CheckMode::BrokenLinks);
    }
    // The first button is the default, so Enter presses it; Done is not made default when focused.
    first_->setDefault(true);
    done_->setAutoDefault(false);
    first_->resize(kButtonSize);
    done_->resize(kButtonSize);
    clearEmpty_->setChecked(context_.set().clearEmptyAfterCheck != 0);
    connect(first_, &QPushButton::clicked, this, &CheckDialog::pressFirstButton);
    connect(done_, &QPushButton::clicked, this, &CheckDialog::pressDone);

    setTexts();
    // Duplicates are found at once; a broken-links check waits for showEvent.
    if (mode_ == CheckMode::Duplicates) {
        fillDuplicates();
        rewriteHeader();
    }
    layoutControls();
}

CheckDialog::~CheckDialog() {
    // Lets a running check go to the keeper rather than destroying it mid-request.
    letCheckGo();
}

void CheckDialog::buildToolBar() {
    // The three commands keep the system language's words: they name pictures, not settings.
    const int language = foundation::systemLanguageId();
    deleteSelectedTool_ = toolButton(style()->standardIcon(QStyle::SP_DialogDiscardButton),
                                     foundation::builtInText(Text::CheckToolDeleteSelected, language), toolBar_);
    deleteAllTool_ = toolButton(style()->standardIcon(QStyle::SP_TrashIcon),
                                foundation::builtInText(Text::CheckToolDeleteAll, language), toolBar_);
    gotoTool_ = toolButton(style()->standardIcon(QStyle::SP_ArrowForward),
                           foundation::builtInText(Text::CheckToolGoto, language), toolBar_);
    auto* layout = new QHBoxLayout(toolBar_);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(2);
    layout->addStretch();
    layout->addWidget(deleteSelectedTool_);
    layout->addWidget(deleteAllTool_);
    layout->addWidget(gotoTool_);
    connect(deleteSelectedTool_, &QToolButton::clicked, this, &CheckDialog::deleteSelected);
    connect(deleteAllTool_, &QToolButton::clicked, this, &CheckDialog::deleteAll);
    // Goto opens the lowest-numbered selected row; with nothing selected `first` stays -1 and
    // gotoLink ignores it.
    connect(gotoTool_, &QToolButton::clicked, this, [this] {
        const QList<QTreeWidgetItem*> selected = list_->selectedItems();
        int first = -1;
        for (QTreeWidgetItem* item : selected) {
            const int row = list_->indexOfTopLevelItem(item);
            first = first < 0 ? row : std::min(first, row);
        }
        gotoLink(first);
    });
}

void CheckDialog::setTexts() {
    const bool broken = mode_ == CheckMode::BrokenLinks;
    setWindowTitle(context_.text(broken ? Text::PanelCheckTitle : Text::PanelDuplicatesTitle));
    caption_->setText(context_.text(broken ? Text::PanelBrokenList : Text::PanelDuplicatesList));
    first_->setText(context_.text(broken ? Text::PanelCheckStop : Text::PanelDuplicatesClearAndDone));
    done_->setText(context_.text(broken ? Text::PanelCheckDone : Text::PanelDuplicatesDone));
    // The box says how many items it would take away, so that nobody loses folders unawares.
    clearEmpty_->setText(context_.text(Text::PanelClearEmptyCount).arg(store::countEmptyBookmarks(document_)));
    // In duplicates mode the header is instead written from the counts by rewriteHeader.
    if (broken) {
        header_->setText(context_.text(Text::CheckHeaderOpened));
    }
}

void CheckDialog::layoutControls() {
    // Absolute geometry from the dialog's size, run from the constructor and on every resize. In
    // broken-links mode the list leaves 300 px below it: at h = 560 the list covers 100–360, the
    // progress lines start at 370 and step by 22 px, the last line sits at 480 and the buttons at
    // 520. The check box is cut to end 20 px before the first button and never gets a negative
    // width.
    const int w = width();
    const int h = height();
    indicator_->setGeometry(12, 12, 40, 40);
    header_->setGeometry(64, 8, w - 76, 44);
    progress_->setGeometry(64, 54, w - 76, 16);
    caption_->setGeometry(8, 78, w - 136, 20);
    toolBar_->setGeometry(w - 120, 75, 120, 24);
    if (mode_ == CheckMode::BrokenLinks) {
        list_->setGeometry(0, 100, w, h - 300);
        for (int i = 0; i < kProgressLines - 1; ++i) {
            lines_.at(static_cast<std::size_t>(i))->setGeometry(50, h - 190 + 22 * i, w - 50, 16);
        }
        lines_.back()->setGeometry(50, h - 80, w - 50, 16);
    } else {
        list_->setGeometry(0, 100, w, h - 160);
    }
    first_->move(w - 370, h - 40);
    done_->move(w - 190, h - 40);
    clearEmpty_->setGeometry(16, h - 40, std::max(0, w - 390), kButtonSize.height());
}

void CheckDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutControls();
}

void CheckDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // started_ keeps the check from starting again when the dialog is shown after being hidden.
    if (!started_) {
        started_ = true;
        if (mode_ == CheckMode::BrokenLinks) {
            startRun();
        }
    }
}

// Rows -----------------------------------------------------------------------------------------------

void CheckDialog::addResultRow(const store::BookmarkRecord& record, int status) {
    const int icon = context_.browsers().browserIconIndex(&record, true);
    auto* item = new QTreeWidgetItem;
    // The handle travels with the row, so sorting or deleting other rows does not disconnect it
    // from its item.
    item->setData(BrowserColumn, kHandleRole, record.treeItem);
    item->setIcon(BrowserColumn, icons_.icon(icon));
    // The Browser and Status words are the system language's, not a language file's.
    item->setText(BrowserColumn, browserColumnText(icon, foundation::systemLanguageId()));
    item->setText(NameColumn, store::slotText(record.title));
    item->setText(UrlColumn, store::slotText(record.address));
    if (mode_ == CheckMode::BrokenLinks) {
        // The status words come from a default-built LocalisedTexts, not from the context's texts.
        item->setText(StatusColumn, brokenStatusText(status, foundation::LocalisedTexts()));
    }
    list_->addTopLevelItem(item);
}

int CheckDialog::rowCount() const {
    return list_->topLevelItemCount();
}

std::uint32_t CheckDialog::rowHandle(int row) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    // A row that does not exist gives handle 0.
    return item != nullptr ? item->data(BrowserColumn, kHandleRole).toUInt() : 0;
}

QString CheckDialog::rowText(int row, int column) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    return item != nullptr ? item->text(column) : QString();
}

void CheckDialog::fillDuplicates() {
    // Repainting is held off while the rows are added one by one.
    list_->setUpdatesEnabled(false);
    for (const store::BookmarkRecord* record : store::findDuplicates(document_.tree())) {
        addResultRow(*record, -1);
    }
    list_->setUpdatesEnabled(true);
}

void CheckDialog::sortBy(int column) {
    // A new column starts ascending; clicking the same column again flips ascending to descending
    // and descending back to ascending.
    const Qt::SortOrder order =
        column != sortColumn_ || sortOrder_ == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    sortColumn_ = column;
    sortOrder_ = order;
    std::vector<QTreeWidgetItem*> items;
    // The rows are taken out, stably sorted and put back, so rows with equal texts keep their
    // current order and each keeps its handle.
    while (list_->topLevelItemCount() > 0) {
        items.push_back(list_->takeTopLevelItem(0));
    }
    std::stable_sort(items.begin(), items.end(), [column, order](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int compared = compareColumnTexts(a->text(column), b->text(column));
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    for (QTreeWidgetItem* item : items) {
        list_->addTopLevelItem(item);
    }
    list_->header()->setSortIndicatorShown(true);
    list_->header()->setSortIndicator(column, order);
}

// Deleting and opening ---------------------------------------------------------------------------------

void CheckDialog::deleteRows(const std::vector<int>& rows) {
    // The rows are indices into the current list, resolved to items through their handles; the
    // root is never deleted.
    std::vector<store::BookmarkItem*> items;
    for (const int row : rows) {
        // A bookmark that went with an earlier deletion (it lay below a deleted folder) is gone.
        if (store::BookmarkItem* item = document_.tree().itemForHandle(rowHandle(row)); item && !item->isRoot()) {
            items.push_back(item);
        }
    }
    // Fingerprints and addresses are taken before deleteItems, since the records are gone
    // afterwards.
    std::vector<std::pair<std::uint32_t, QString>> links;
    links.reserve(items.size());
    for (const store::BookmarkItem* item : items) {
        links.emplace_back(item->record()->fingerprint, store::slotText(item->record()->address));
    }
    if (!items.empty()) {
        document_.deleteItems(items);
    }
    // A duplicate's twin that stays keeps the link's visits.
    for (const auto& [fingerprint, address] : links) {
        // linkGone is called only when no item left in the tree has that address.
        if (hooks_.linkGone && !address.isEmpty() && document_.tree().findByAddress(address) == nullptr) {
            hooks_.linkGone(fingerprint, address);
        }
    }
    // Rows are removed from the end so the earlier indices stay valid; this needs `rows` in
    // ascending order, which deleteAll builds and deleteSelected sorts. Rows whose item was
    // already gone are removed too.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        delete list_->takeTopLevelItem(*row);
    }
    rewriteHeader();
}

void CheckDialog::deleteAll() {
    if (hooks_.confirmDelete && !hooks_.confirmDelete()) {
        return;
    }
    // Every row, 0 to n-1, ascending; the confirmation was asked before.
    std::vector<int> rows(static_cast<std::size_t>(rowCount()));
    for (std::size_t n = 0; n < rows.size(); ++n) {
        rows[n] = static_cast<int>(n);
    }
    deleteRows(rows);
}

void CheckDialog::deleteSelected() {
    // This guard matters for the Delete key, which reaches the list's filter even when the tool
    // bar is disabled.
    if (running_ || rowCount() == 0) {
        return;
    }
    std::vector<int> rows;
    for (QTreeWidgetItem* item : list_->selectedItems()) {
        rows.push_back(list_->indexOfTopLevelItem(item));
    }
    if (rows.empty() || (hooks_.confirmDelete && !hooks_.confirmDelete())) {
        return;
    }
    std::sort(rows.begin(), rows.end());
    // The row before the last selected one keeps the selection; without one, the first row does.
    const int before = rows.back() - static_cast<int>(rows.size());
    deleteRows(rows);
    const int select = before >= 0 ? before : (rowCount() > 0 ? 0 : -1);
    if (select >= 0) {
        list_->setCurrentItem(list_->topLevelItem(select));
    }
}

void CheckDialog::gotoLink(int row) {
    // Rows without an address are ignored, and only a link record is handed to the visit hook.
    if (row < 0 || row >= rowCount() || rowText(row, UrlColumn).isEmpty()) {
        return;
    }
    store::BookmarkItem* item = document_.tree().itemForHandle(rowHandle(row));
    if (item != nullptr && item->record() != nullptr && item->record()->isLink != 0 && hooks_.visit) {
        hooks_.visit(item);
    }
}

// The header when the dialog opens (duplicates) and after each deletion.
QString CheckDialog::countHeader() const {
    const foundation::LocalisedTexts& texts = context_.texts();
    // The count of all items in the tree, against which the rows are reported.
    const int items = document_.tree().itemCount();
    if (mode_ == CheckMode::Duplicates) {
        return countSentence(texts, Text::PanelDuplicatesFind, rowCount(), Text::PanelDuplicatesItemsIn, items,
                             Text::PanelDuplicatesBookmarks);
    }
    return countSentence(texts, Text::PanelCheckItHas, rowCount(), Text::PanelCheckBrokenIn, items,
                         Text::PanelCheckBookmarks);
}

void CheckDialog::rewriteHeader() {
    header_->setText(countHeader());
}

// The check ------------------------------------------------------------------------------------------

void CheckDialog::startRun() {
    // The sound callback captures the context, not the dialog, and plays the check-end sound.
    foundation::AppContext& context = context_;
    session_ = std::make_unique<CheckSession>(
        document_.tree(), context_.texts(),
        [&context] {
            options::SoundEffects(context.settings(), context.paths(), context.sound())
                .play(static_cast<int>(options::SoundEvent::CheckEnd));
        },
        hooks_.timeouts);
    session_->setConsumer(this);
    if (!session_->start()) {
        // Nothing to check: the dialog stays as it opened, and "Done" leaves it.
        session_.reset();
        return;
    }
    // The old rows are cleared only when a run has really started; the bar's range comes from the
    // session's share sizes.
    list_->clear();
    checkProgress_ = CheckProgress(session_->shareSizes(), context_.texts());
    progress_->setRange(0, checkProgress_.total());
    progress_->setValue(0);
    progress_->setVisible(true);
    showRunning(true);
}

void CheckDialog::showRunning(bool running) {
    running_ = running;
    indicator_->setSpinning(running);
    // The first button stays enabled in both states: it stops the check while running and clears
    // and leaves afterwards.
    first_->setEnabled(true);
    done_->setEnabled(!running);
    toolBar_->setEnabled(!running);
    list_->setEnabled(!running);
    if (running) {
        header_->setText(context_.text(Text::PanelCheckBusy));
        first_->setText(context_.text(Text::PanelCheckStop));
    }
}

void CheckDialog::checkRow(const CheckRow& row) {
    const store::BookmarkItem* item = document_.tree().itemForHandle(row.handle);
    if (item != nullptr && item->record() != nullptr) {
        addResultRow(*item->record(), row.value);
    }
}

void CheckDialog::checkLine(int line, const QString& text) {
    // Lines outside the dialog's progress lines are dropped; a line that arrives after the run
    // ended is shown but no longer moves the bar.
    if (line < 0 || line >= kProgressLines) {
        return;
    }
    lines_.at(static_cast<std::size_t>(line))->setText(text);
    if (running_) {
        checkProgress_.takeLine(line, text);
        progress_->setValue(checkProgress_.finished());
    }
}

void CheckDialog::checkDone(const CheckTotals& totals) {
    // The count is capped so the bar never runs past its maximum.
    progress_->setValue(std::min(totals.checked, progress_->maximum()));
    showRunning(false);
    header_->setText(countSentence(context_.texts(), Text::PanelCheckFind, totals.broken, Text::PanelCheckBrokenIn,
                                   document_.tree().itemCount(), Text::PanelCheckBookmarks));
    // From now on pressFirstButton takes the clear-and-done path, since running_ is false.
    first_->setText(context_.text(Text::PanelDuplicatesClearAndDone));
}

bool CheckDialog::isCheckBusy() const {
    return session_ != nullptr && session_->isBusy();
}

// Either way the spinner stops. A busy session is given up by the pointer and handed to the keeper
// hook; an idle one is destroyed here.
void CheckDialog::letCheckGo() {
    if (session_ == nullptr) {
        return;
    }
    indicator_->setSpinning(false);
    if (session_->isBusy()) {
        session_.release()->release(hooks_.keeper);
    } else {
        session_.reset();
    }
}

// Buttons and keys -------------------------------------------------------------------------------------

void CheckDialog::pressFirstButton() {
    if (mode_ == CheckMode::BrokenLinks && running_) {
        // The requests under way end in the background; the user need not wait for them.
        session_->stop();
        first_->setEnabled(false);
        done_->setEnabled(true);
        return;
    }
    // Hide, delete every row (after the confirm hook, if any), apply the clear-empty choice, then
    // accept; acceptance follows even when the deletion was declined.
    hide();
    deleteAll();
    leave();
    accept();
}

void CheckDialog::pressDone() {
    leave();
    accept();
}

void CheckDialog::leave() {
    // The check box's state is saved in the settings before the empty bookmarks are cleared.
    context_.set().clearEmptyAfterCheck = clearEmpty_->isChecked() ? 1 : 0;
    if (clearEmpty_->isChecked()) {
        store::clearEmptyBookmarks(document_);
    }
}

void CheckDialog::done(int result) {
    // Overriding done() makes accept, reject and the window's close all release the check.
    letCheckGo();
    QDialog::done(result);
}

void CheckDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // While the check is busy, Escape and Enter are swallowed so the dialog neither closes nor
    // presses the default button.
    if (isCheckBusy() && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CheckDialog::eventFilter(QObject* watched, QEvent* event) {
    // Delete on the list deletes the selected rows and is consumed there.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace mv::exchange
