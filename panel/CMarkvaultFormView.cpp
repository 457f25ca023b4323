/*
 * The panel widget: a bookmark tree and two link lists share one rectangle, only one of them
 * visible, switched by a tab bar, with a caption link beside it. It wires the tree's signals and
 * the lists' models to document edits, the last-visited list and message boxes. Numbered commands
 * go to the panel itself, the tree or the current list, or back out through frameCommandRequested.
 * initialUpdate loads fonts and the last-visited list once, and storeState writes the list back.
 * Changes that can alter which commands are enabled emit commandStateChanged, so the frame can ask
 * availability again.
 */
#include "panel/CMarkvaultFormView.h"
#include "platform/SpecialFolders.h"

#include "exchange/BookmarkVisitor.h"
#include "exchange/Favorites.h"
#include "exchange/PageIntake.h"
#include "foundation/AppContext.h"
#include "foundation/WebPages.h"
#include "options/FontConversion.h"
#include "options/FontSetting.h"
#include "options/LastVisitStore.h"
#include "panel/BookmarkSheet.h"
#include "panel/CDragAndDropListBox.h"
#include "panel/CMultiTree.h"
#include "panel/HotListModel.h"
#include "panel/LastVisitModel.h"
#include "panel/PanelLayout.h"
#include "panel/TreeCommandIds.h"
#include "store/BookmarkDocument.h"
#include "store/LastVisitList.h"
#include "store/SampleLink.h"
#include "widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <array>

namespace mv::panel {
namespace {

using foundation::PanelTab;
using foundation::Text;

// tabIndex casts a PanelTab to its int, so kTabs[i] must be the PanelTab whose value is i, and
// kTabTexts[i] holds its caption.
constexpr std::array kTabs{PanelTab::AllItems, PanelTab::HotItems, PanelTab::LastItems};
constexpr std::array kTabTexts{Text::PanelTabAllItems, Text::PanelTabHotItems, Text::PanelTabLastVisited};

// The default font chooser held in chooseFont_; std::nullopt when the dialog is cancelled.
std::optional<QFont> askFont(const QFont& current, QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, parent);
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

int tabIndex(PanelTab tab) {
    return static_cast<int>(tab);
}

} // namespace

CMarkvaultFormView::CMarkvaultFormView(store::BookmarkDocument& document, foundation::AppContext& context,
                                       const widgets::IconList& icons, widgets::MessageBoxes& messages, QWidget* parent)
    : QWidget(parent), document_(document), context_(context), icons_(icons), messages_(messages),
      lastVisited_(std::make_unique<store::LastVisitList>()), tree_(new CMultiTree(document, context, icons, this)),
      hotModel_(new HotListModel(document, context, icons, this)),
      lastModel_(new LastVisitModel(*lastVisited_, context.browsers(), icons, this)),
      hotList_(new CDragAndDropListBox(*hotModel_, context, this)),
      lastList_(new CDragAndDropListBox(*lastModel_, context, this)), tabs_(new QTabBar(this)),
      caption_(new QLabel(this)), chooseFont_(askFont) {
    tree_->setObjectName(QStringLiteral("bookmarkTree"));
    hotList_->setObjectName(QStringLiteral("hotList"));
    lastList_->setObjectName(QStringLiteral("lastList"));
    tabs_->setObjectName(QStringLiteral("panelTabs"));
    caption_->setObjectName(QStringLiteral("linkCaption"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // The tabs are created empty; retranslate fills in their texts.
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        tabs_->addTab(QString());
    }
    caption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption_->setCursor(Qt::PointingHandCursor);
    // Only the tree stays visible, matching tab 0; currentTab reads visibility, so hidden lists
    // mean AllItems.
    hotList_->hide();
    lastList_->hide();
    connectControls();
    retranslate();
    applyListCounts();
    applyLayout();
}

void CMarkvaultFormView::applyListCounts() {
    // The row limits come from the program's capacities; rows past them stay in the models,
    // hidden.
    hotList_->setRowLimit(context_.hotCapacity());
    lastList_->setRowLimit(context_.lastCapacity());
}

CMarkvaultFormView::~CMarkvaultFormView() = default;

void CMarkvaultFormView::connectControls() {
    // The tree's edit requests open the bookmark sheet, and the hook returns whether OK edited the
    // record.
    tree_->setEditHook([this](store::BookmarkItem* item) { return editItem(item); });
    connect(tree_, &CMultiTree::visited, this, &CMarkvaultFormView::addToLastVisited);
    connect(tree_, &CMultiTree::linkNotOpened, this, &CMarkvaultFormView::tellLinkNotOpened);
    connect(tree_, &CMultiTree::commandRequested, this, &CMarkvaultFormView::routeTreeCommand);
    connect(tree_, &CMultiTree::commandStateChanged, this, &CMarkvaultFormView::commandStateChanged);
    connect(tree_, &CMultiTree::marksChanged, this, &CMarkvaultFormView::commandStateChanged);
    connect(tree_, &CMultiTree::statusTextChanged, this, &CMarkvaultFormView::statusMessage);
    connect(tree_, &CMultiTree::nestingLimitReached, this,
            [this] { messages_.warning(context_.text(Text::MessageNestingLimit).arg(store::kMaxNestingDepth), this); });
    // A change in the tree widget's item count makes Reload possible and refreshes the count on
    // the status bar.
    connect(tree_, &CMultiTree::itemCountChanged, this, [this] {
        setReloadPossible(true);
        updateStatusText();
    });
    const store::BookmarkTree& tree = document_.tree();
    // Changes made to the tree by other code refresh the count as well.
    connect(&tree, &store::BookmarkTree::itemsInserted, this, &CMarkvaultFormView::updateStatusText);
    connect(&tree, &store::BookmarkTree::itemsRemoved, this, &CMarkvaultFormView::updateStatusText);
    connect(&tree, &store::BookmarkTree::resetDone, this, &CMarkvaultFormView::updateStatusText);

    // Hot-list visits go to a BookmarkVisitor whose hooks lead back to this view's edit,
    // last-visited and error handlers, the same paths the tree uses.
    hotVisitor_ = std::make_unique<exchange::BookmarkVisitor>(
        document_, context_.browsers(), context_.shell(),
        exchange::BookmarkVisitor::Hooks{[this](store::BookmarkItem* item) { editItem(item); },
                                         [this](const store::BookmarkRecord& record) { addToLastVisited(record); },
                                         [this](const QString& address) { tellLinkNotOpened(address); }});
    hotModel_->setHooks({[this](store::BookmarkItem* item) { hotVisitor_->visit(item); },
                         [this](store::BookmarkItem* item) { return editItem(item); }});
    // A last-visited row opens its stored address with its stored browser, without going through
    // the tree; a failure shows the error box.
    lastModel_->setOpener([this](const store::LastVisitEntry& entry) {
        if (!exchange::openLink(context_.browsers(), context_.shell(), entry.address, entry.browser,
                                entry.browserVariant)) {
            tellLinkNotOpened(entry.address);
        }
    });
    // A selection or row change in either list can enable or disable commands such as Move Up, so
    // it re-emits commandStateChanged; a deleted row also marks the document modified.
    for (CDragAndDropListBox* list : {hotList_, lastList_}) {
        connect(list, &CDragAndDropListBox::rowDeleted, this, &CMarkvaultFormView::listChanged);
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMarkvaultFormView::commandStateChanged);
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, &CMarkvaultFormView::commandStateChanged);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &CMarkvaultFormView::commandStateChanged);
        connect(list->model(), &QAbstractItemModel::rowsMoved, this, &CMarkvaultFormView::commandStateChanged);
    }
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // currentChanged gives -1 when the bar has no current tab; only a valid index switches
        // controls.
        if (index >= 0 && index < static_cast<int>(kTabs.size())) {
            showTab(kTabs[static_cast<std::size_t>(index)]);
        }
    });
    // There is no maker's site: the caption opens the program's own pages shipped beside it.
    connect(caption_, &QLabel::linkActivated, this,
            [this] { context_.shell().openAddress(foundation::shippedWebPage(foundation::WebPage::Home)); });
}

void CMarkvaultFormView::initialUpdate() {
    // Runs once; later calls return at once.
    if (initialised_) {
        return;
    }
    for (const PanelTab tab : kTabs) {
        applyStoredFont(tab);
    }
    updateStatusText();
    // The last-visited list is loaded here rather than in the constructor, with the row count from
    // the settings.
    loadLastVisited();
    initialised_ = true;
}

void CMarkvaultFormView::storeState() {
    saveLastVisited();
}

// Layout ---------------------------------------------------------------------------------------

void CMarkvaultFormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void CMarkvaultFormView::applyLayout() {
    // The three controls get the same rectangle; only their visibility tells them apart.
    const PanelLayout layout = PanelLayout::forClientSize(size());
    for (QWidget* control :
         {static_cast<QWidget*>(tree_), static_cast<QWidget*>(hotList_), static_cast<QWidget*>(lastList_)}) {
        control->setGeometry(layout.lists);
    }
    tabs_->setGeometry(layout.tabs);
    // A null caption rectangle from the layout hides the caption.
    caption_->setVisible(!layout.caption.isNull());
    if (!layout.caption.isNull()) {
        caption_->setGeometry(layout.caption);
    }
}

void CMarkvaultFormView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A left click that reaches the panel itself clears the status message.
        Q_EMIT statusMessage(QString());
    }
    QWidget::mousePressEvent(event);
}

// Tabs -----------------------------------------------------------------------------------------

QWidget* CMarkvaultFormView::controlOf(PanelTab tab) const {
    switch (tab) {
    case PanelTab::HotItems:
        return hotList_;
    case PanelTab::LastItems:
        return lastList_;
    case PanelTab::AllItems:
        break;
    }
    return tree_;
}

PanelTab CMarkvaultFormView::currentTab() const {
    // isVisibleTo(this) measures visibility relative to the panel, so the answer holds while the
    // panel itself is hidden.
    if (hotList_->isVisibleTo(this)) {
        return PanelTab::HotItems;
    }
    if (lastList_->isVisibleTo(this)) {
        return PanelTab::LastItems;
    }
    return PanelTab::AllItems;
}

void CMarkvaultFormView::showTab(PanelTab tab) {
    const int index = tabIndex(tab);
    if (tabs_->currentIndex() != index) {
        tabs_->setCurrentIndex(index); // comes back here through currentChanged
        return;
    }
    QWidget* shown = controlOf(tab);
    // When the control is already shown, nothing changes and no state signal is sent.
    if (shown->isVisibleTo(this)) {
        return;
    }
    for (const PanelTab other : kTabs) {
        // Exactly one control stays visible, which currentTab relies on.
        controlOf(other)->setVisible(other == tab);
    }
    Q_EMIT commandStateChanged();
}

// Commands -------------------------------------------------------------------------------------

CDragAndDropListBox* CMarkvaultFormView::currentList() const {
    const PanelTab tab = currentTab();
    // controlOf returns a list for both list tabs, so the cast holds; the tree tab gives nullptr.
    return tab == PanelTab::AllItems ? nullptr : static_cast<CDragAndDropListBox*>(controlOf(tab));
}

PanelState CMarkvaultFormView::state() const {
    PanelState state;
    state.tab = currentTab();
    state.treeState = tree_->commandState();
    state.selectedItems = tree_->selectedCount();
    state.hotRow = hotList_->selectedRow();
    state.hotRows = hotModel_->rowCount();
    state.lastRow = lastList_->selectedRow();
    state.lastRows = lastModel_->rowCount();
    // Reload needs reloadPossible_, set by an item-count change and cleared by resetPanel, and a
    // database path; a document without a path never offers it.
    state.reloadPossible = reloadPossible_ && !document_.path().isEmpty();
    return state;
}

CommandAvailability CMarkvaultFormView::availability(int id) const {
    return panelCommandAvailability(id, state());
}

bool CMarkvaultFormView::execute(int id) {
    // Panel commands come first, then the browser choices, then the tree commands, which go to the
    // tree or to the current list.
    switch (id) {
    case command::kAllItemsView:
        showTab(PanelTab::AllItems);
        return true;
    case command::kHotItemsView:
        showTab(PanelTab::HotItems);
        return true;
    case command::kLastItemsView:
        showTab(PanelTab::LastItems);
        return true;
    case command::kFontSettings:
        chooseFont();
        return true;
    case command::kHot:
        markHot();
        return true;
    case command::kSearch:
        search(true);
        return true;
    case command::kDesktopShortcut:
        writeDesktopShortcut();
        return true;
    case command::kVisit:
        tree_->visitFocused();
        return true;
    default:
        break;
    }
    if (id >= command::kDefaultBrowser && id <= command::kLastBrowser) {
        // Menu position 0 is kDefaultBrowser; e.g. kDefaultBrowser + 2 assigns the browser at menu
        // position 2.
        assignBrowser(id - command::kDefaultBrowser);
        return true;
    }
    if (!CMultiTree::isTreeCommand(id)) {
        // false tells routeTreeCommand to pass the id on to the frame.
        return false;
    }
    if (!availability(id).enabled) {
        // A disabled command still counts as handled, so it never reaches the frame.
        return true;
    }
    if (currentTab() == PanelTab::AllItems) {
        tree_->execute(id);
    } else {
        // On a list tab the same ids (edit, delete, move) act on the list's selected row.
        executeOnList(id);
    }
    Q_EMIT commandStateChanged();
    return true;
}

void CMarkvaultFormView::routeTreeCommand(int id) {
    if (!execute(id)) {
        // Ids the panel doesn't handle go on to the frame window.
        Q_EMIT frameCommandRequested(id);
    }
}

bool CMarkvaultFormView::executeOnList(int id) {
    CDragAndDropListBox* list = currentList();
    if (list == nullptr) {
        return false;
    }
    bool changed = false;
    switch (id) {
    case command::kEdit:
        changed = list->editSelected();
        break;
    case command::kDelete:
        changed = list->deleteSelected();
        break;
    case command::kMoveUp:
        changed = list->moveSelectedUp();
        break;
    case command::kMoveDown:
        changed = list->moveSelectedDown();
        break;
    default:
        break;
    }
    if (changed) {
        listChanged();
    }
    return changed;
}

void CMarkvaultFormView::listChanged() {
    // The last-visited list is stored with the database's save, so a change of it is a change to save.
    document_.setModified(true);
    Q_EMIT commandStateChanged();
}

bool CMarkvaultFormView::editItem(store::BookmarkItem* item) {
    // A temporary sheet runs modally; true only when OK edited the record.
    return item != nullptr && BookmarkSheet(context_, icons_, document_, *item, this).run();
}

void CMarkvaultFormView::writeDesktopShortcut() {
    const store::BookmarkItem* focus = document_.tree().currentItem();
    // An item without a record writes no shortcut.
    if (focus == nullptr || focus->record() == nullptr) {
        return;
    }
    switch (exchange::writeDesktopLink(*focus->record())) {
    case exchange::DesktopLinkResult::NoDesktopFolder:
        messages_.information(context_.text(Text::MessageNoDesktopFolder), this);
        break;
    case exchange::DesktopLinkResult::CannotWrite:
        messages_.error(QStringLiteral("%1\n%2").arg(context_.text(Text::MessageCannotWrite),
                                                     QDir::toNativeSeparators(platform::desktopFolder())),
                        this);
        break;
    case exchange::DesktopLinkResult::Written:
    // Written needs no message, and an item without an address is passed over silently.
    case exchange::DesktopLinkResult::NoAddress:
        break;
    }
}

// Status text and search -----------------------------------------------------------------------

QString CMarkvaultFormView::statusText() const {
    // Example: 42 items and the text "items" give "42 items".
    return QStringLiteral("%1 %2").arg(document_.tree().itemCount()).arg(context_.text(Text::PanelItems));
}

void CMarkvaultFormView::updateStatusText() {
    Q_EMIT statusTextChanged(statusText());
}

void CMarkvaultFormView::search(bool moveFocus) {
    const QString text = searchBox_ != nullptr ? searchBox_->text() : QString();
    // An empty box, or one holding the prompt text itself in any case, counts as no search; the
    // focus goes to the box so the user can type.
    if (text.isEmpty() || text.compare(context_.text(Text::PanelSearchPrompt), Qt::CaseInsensitive) == 0) {
        if (searchBox_ != nullptr) {
            searchBox_->setFocus();
        }
        return;
    }
    if (tree_->findNext(text) == nullptr) {
        messages_.information(context_.text(Text::MessageNoMatch), this);
        return;
    }
    // A match is in the tree, so the tree tab is shown.
    showTab(PanelTab::AllItems);
    if (moveFocus) {
        tree_->setFocus();
    }
}

// Hot, browsers, last-visited list -------------------------------------------------------------

int CMarkvaultFormView::markHot() {
    // Only the tree has a selection of bookmarks to mark; on other tabs nothing is added and the
    // result is 0.
    if (currentTab() != PanelTab::AllItems) {
        return 0;
    }
    const int added = hotModel_->markHot(tree_->selectedItems());
    Q_EMIT commandStateChanged();
    return added;
}

void CMarkvaultFormView::assignBrowser(int position) {
    const store::BrowserChoice choice = context_.browsers().browserFromMenuPosition(position);
    std::vector<store::BookmarkItem*> items;
    const store::BookmarkItem* taken = nullptr;
    // Example: selecting folder F (children A and B) and also A collects F, A and B once; A is
    // skipped because F, the last taken item, contains it.
    for (store::BookmarkItem* selected : tree_->selectedItems()) {
        // A marked folder and its marked child are both in the selection, the child after the
        // folder (display order); it was taken with the folder already.
        if (taken != nullptr && taken->contains(selected)) {
            continue;
        }
        taken = selected;
        // The walk goes in pre-order from the selected item while it stays inside it, so a folder
        // brings every item below it.
        for (store::BookmarkItem* item = selected; item != nullptr && selected->contains(item);
             item = document_.tree().nextInPreOrder(item)) {
            items.push_back(item);
        }
    }
    // Updates stay off while the records are edited one by one, and the tree is repainted once at
    // the end.
    tree_->setUpdatesEnabled(false);
    for (store::BookmarkItem* item : items) {
        store::RecordEdit edit = store::RecordEdit::of(*item->record());
        edit.browser = choice.id;
        edit.browserVariant = choice.subId;
        document_.editRecord(item, edit);
        // The hot list shows the item's browser, so its row for this item is refreshed too.
        hotModel_->refreshRow(item);
    }
    tree_->setUpdatesEnabled(true);
    tree_->viewport()->update();
}

void CMarkvaultFormView::tellLinkNotOpened(const QString& address) {
    messages_.error(QStringLiteral("%1\n%2").arg(context_.text(Text::MessageLinkNotOpened), address), this);
}

void CMarkvaultFormView::addToLastVisited(const store::BookmarkRecord& record) {
    lastVisited_->addToTop(store::LastVisitEntry::of(record), context_.lastCapacity());
    // The visit count, the visit time and this list reach the file with the next save; an unchanged
    // database is not written at exit, so a visit counts as a change.
    document_.setModified(true);
}

void CMarkvaultFormView::saveLastVisited() {
    // Writes the list to the profile settings with the row count from the settings.
    options::saveLastVisitList(context_.settings(), *lastVisited_, context_.set().lastListRows);
}

void CMarkvaultFormView::loadLastVisited() {
    options::loadLastVisitList(context_.settings(), context_.set().lastListRows, *lastVisited_);
}

// Captured links -------------------------------------------------------------------------------

void CMarkvaultFormView::showTakenPage(const exchange::IntakeResult& result) {
    // Only a newly added page is shown; any other outcome leaves the panel as it is.
    if (result.outcome != exchange::IntakeOutcome::Added) {
        return;
    }
    // The result carries a handle, which is looked up again; a missing item or the root shows
    // nothing.
    store::BookmarkItem* item = document_.tree().itemForHandle(result.item);
    if (item == nullptr || item->isRoot()) {
        return;
    }
    tree_->focusItem(item);
    // Not a visit: the record is as saved, so the database stays unmodified; the list itself is
    // stored with the profile.
    lastVisited_->addToTop(store::LastVisitEntry::of(*item->record()), context_.lastCapacity());
    // When keptHigher is set, the message cites the nesting limit and names the item's parent
    // folder.
    if (result.keptHigher) {
        messages_.information(
            QStringLiteral("%1\n%2").arg(context_.text(Text::MessageGrabNestingLimit).arg(store::kMaxNestingDepth),
                                         item->parent()->title()),
            this);
    }
    updateStatusText();
}

void CMarkvaultFormView::addUrlShortcut(const QString& path) {
    const exchange::DroppedShortcut dropped = exchange::readUrlShortcut(document_, path);
    // A shortcut that added no item leaves the panel untouched.
    if (dropped.item != nullptr) {
        showTab(PanelTab::AllItems);
        tree_->focusItem(dropped.item);
        updateStatusText();
    }
}

// New database -----------------------------------------------------------------------------------

void CMarkvaultFormView::resetPanel() {
    // After a reset Reload stays off until the item count changes again.
    document_.resetTree(foundation::chineseDefaults());
    setReloadPossible(false);
    updateStatusText();
}

bool CMarkvaultFormView::isEmpty() const {
    // countsAsEmpty compares the tree with the same defaults that resetPanel uses.
    return store::countsAsEmpty(document_.tree(), foundation::chineseDefaults());
}

void CMarkvaultFormView::setReloadPossible(bool possible) {
    // Emits only on a real change, so repeated item-count changes send one signal.
    if (reloadPossible_ != possible) {
        reloadPossible_ = possible;
        Q_EMIT commandStateChanged();
    }
}

// Fonts ------------------------------------------------------------------------------------------

QString CMarkvaultFormView::fontKey(PanelTab tab) const {
    // The tree's key is the fallback, matching controlOf.
    switch (tab) {
    case PanelTab::HotItems:
        return QStringLiteral("fonthot");
    case PanelTab::LastItems:
        return QStringLiteral("fontlast");
    case PanelTab::AllItems:
        break;
    }
    return QStringLiteral("fonttree");
}

void CMarkvaultFormView::applyStoredFont(PanelTab tab) {
    // Without a stored font the control keeps its current font.
    if (const std::optional<options::StoredFont> stored =
            options::FontSetting(context_.settings(), fontKey(tab)).load()) {
        controlOf(tab)->setFont(options::toQFont(*stored));
    }
}

bool CMarkvaultFormView::chooseFont() {
    const PanelTab tab = currentTab();
    QWidget* control = controlOf(tab);
    // chooseFont_ is askFont unless replaced; nullopt means cancelled, and then neither the
    // control nor the settings change.
    const std::optional<QFont> chosen = chooseFont_(control->font(), this);
    if (!chosen) {
        return false;
    }
    control->setFont(*chosen);
    options::FontSetting(context_.settings(), fontKey(tab)).store(options::fromQFont(*chosen));
    return true;
}

void CMarkvaultFormView::retranslate() {
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        // The spaces pad each tab's label; kTabTexts[i] is the caption of tab i.
        tabs_->setTabText(static_cast<int>(i), QStringLiteral("  %1  ").arg(context_.text(kTabTexts[i])));
    }
    // The href value is not read: linkActivated opens the shipped home page whatever the link.
    caption_->setText(QStringLiteral("<a href=\"home\">Markvault Lite</a>"));
    tree_->retranslate();
    updateStatusText();
}

} // namespace mv::panel
