/*
 * Builds the tabbed property dialog: tabs above an OK/Cancel box, with captions from the
 * application context. Pages open lazily. Nothing opens until the first showEvent, which restores
 * the page remembered for the mode and opens the current one; after that, each tab switch opens
 * the page that becomes current. accept() asks every opened PropertyPage to check its input before
 * closing, and done() writes the current tab back into the options block whatever the result.
 */
#include "widgets/CUrlPropertySheet.h"

#include "foundation/AppContext.h"
#include "widgets/PropertyPage.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mv::widgets {
namespace {

// Pads the title with two spaces on each side, so the tabs are wider than their text.
QString tabLabel(const QString& title) {
    return QStringLiteral("  ") + title + QStringLiteral("  ");
}

void showWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Markvault Lite"), text, QMessageBox::Ok, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace

// warning_ starts as showWarning; setWarning replaces it.
CUrlPropertySheet::CUrlPropertySheet(Mode mode, foundation::AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), mode_(mode), tabs_(new QTabWidget(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)), warning_(showWarning) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &CUrlPropertySheet::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &CUrlPropertySheet::reject);
    // Adding the first page makes it current; it is opened only once the sheet shows it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // started_ stays false until the first showEvent, so the currentChanged that addPage emits
        // for the first page opens nothing.
        if (started_) {
            openPage(index);
        }
    });
    retranslate();
}

void CUrlPropertySheet::retranslate() {
    const bool bookmark = mode_ == Mode::Bookmark;
    setWindowTitle(
        context_.text(bookmark ? foundation::Text::PanelBookmarkSheet : foundation::Text::PanelSettingsSheet));
    buttons_->button(QDialogButtonBox::Ok)->setText(context_.text(foundation::Text::PanelOk));
    buttons_->button(QDialogButtonBox::Cancel)->setText(context_.text(foundation::Text::PanelCancel));
}

// Returns a reference into the options block, so the assignment in done() stores the page for this
// mode directly.
std::uint32_t& CUrlPropertySheet::rememberedPage() {
    return mode_ == Mode::Bookmark ? context_.set().itemSheetPage : context_.set().settingsSheetPage;
}

void CUrlPropertySheet::addPage(QWidget* page, const QString& title) {
    tabs_->addTab(page, tabLabel(title));
}

int CUrlPropertySheet::pageCount() const {
    return tabs_->count();
}

QWidget* CUrlPropertySheet::page(int index) const {
    return tabs_->widget(index);
}

int CUrlPropertySheet::currentPage() const {
    return tabs_->currentIndex();
}

void CUrlPropertySheet::setCurrentPage(int index) {
    tabs_->setCurrentIndex(index);
}

void CUrlPropertySheet::openPage(int index) {
    if (auto* page = qobject_cast<PropertyPage*>(tabs_->widget(index))) {
        page->ensureOpened();
    }
}

void CUrlPropertySheet::showEvent(QShowEvent* event) {
    if (!started_) {
        started_ = true;
        const std::uint32_t remembered = rememberedPage();
        // A remembered index the sheet no longer has is ignored. For example, 5 with three pages
        // leaves the current tab as it was.
        if (remembered < static_cast<std::uint32_t>(pageCount())) {
            tabs_->setCurrentIndex(static_cast<int>(remembered));
        }
        // Called even when the index did not change, because setCurrentIndex to the current index
        // emits no currentChanged. When it did change, the lambda has already opened the page, and
        // ensureOpened makes this second call do nothing.
        openPage(tabs_->currentIndex());
    }
    QDialog::showEvent(event);
}

void CUrlPropertySheet::accept() {
    for (int index = 0; index < pageCount(); ++index) {
        auto* page = qobject_cast<PropertyPage*>(tabs_->widget(index));
        // Unopened pages are skipped because their controls were never filled, and pages that are
        // not PropertyPages have nothing to check.
        if (page == nullptr || !page->isOpened()) {
            continue;
        }
        // The first page with a problem becomes current and its control takes the focus. The sheet
        // then stays open after the warning.
        if (const auto problem = page->checkInput()) {
            setCurrentPage(index);
            problem->control->setFocus();
            warning_(this, problem->message);
            return;
        }
    }
    QDialog::accept();
}

void CUrlPropertySheet::done(int result) {
    // Both OK and Cancel pass through here. With no pages, currentIndex would be -1, which would
    // wrap to the largest uint32 if stored.
    if (pageCount() > 0) {
        rememberedPage() = static_cast<std::uint32_t>(currentPage());
    }
    QDialog::done(result);
}

} // namespace mv::widgets
