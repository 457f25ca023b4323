/*
 * Builds the Advanced page: a rate box, a visit count, two date-time pickers and a status box
 * whose row is hidden. open() fills them from the record copy and remembers what each picker
 * showed. checkInput() refuses the page while the visit count does not read as a number. apply()
 * writes the values back, keeping a stored time whenever its picker still shows what open() put
 * there.
 */
#include "panel/CPageDetailsAdvanced.h"

#include "foundation/AppContext.h"
#include "panel/VisitCountBox.h"
#include "store/BookmarkTree.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>

namespace mv::panel {
namespace {

// Used for both pickers so that the created and last-visited times read alike.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd  HH:mm:ss");
QDateTimeEdit* timeEdit(QWidget* parent) {
    auto* edit = new QDateTimeEdit(parent);
    edit->setDisplayFormat(kTimeFormat);
    edit->setCalendarPopup(false);
    return edit;
}

// An index beyond the list selects nothing.
void selectIndex(QComboBox* box, int index) {
    // Example: a stored rate of 255 (kNoChoice) is at least count(), so the box gets -1 and shows
    // no selection. A stored 0 selects the first item, "1".
    box->setCurrentIndex(index < box->count() ? index : -1);
}

std::uint8_t chosenIndex(const QComboBox* box) {
    const int index = box->currentIndex();
    // This undoes selectIndex: -1 goes back to kNoChoice and any other index is stored as it is,
    // so an unset value survives opening and applying the page.
    return index < 0 ? CPageDetailsAdvanced::kNoChoice : static_cast<std::uint8_t>(index);
}

// A picker shows whole seconds, and a date when the record has none; a time the user left alone
// keeps the record's exact value.
store::SystemTime chosenTime(const QDateTimeEdit* edit, const QDateTime& shown, const store::SystemTime& stored) {
    // Because the comparison is with the snapshot from open(), a picker changed and then set back
    // to the same value still keeps the record's exact stored time.
    return edit->dateTime() == shown ? stored : store::toSystemTime(edit->dateTime());
}

} // namespace

CPageDetailsAdvanced::CPageDetailsAdvanced(const store::BookmarkRecord& record, const foundation::AppContext& context,
                                           QWidget* parent)
    : widgets::PropertyPage(parent), record_(record), context_(context), rate_(new QComboBox(this)),
      visits_(new VisitCountBox(this)), created_(timeEdit(this)), lastVisited_(timeEdit(this)),
      status_(new QComboBox(this)), rateLabel_(new QLabel(this)), visitsLabel_(new QLabel(this)),
      createdLabel_(new QLabel(this)), lastVisitedLabel_(new QLabel(this)), statusLabel_(new QLabel(this)) {
    // The items are "1" to "10" at indices 0 to 9; the record stores the index, not the number
    // shown.
    for (int rate = 1; rate <= kRates; ++rate) {
        rate_->addItem(QString::number(rate));
    }
    auto* form = new QFormLayout(this);
    form->addRow(rateLabel_, rate_);
    form->addRow(visitsLabel_, visits_);
    form->addRow(createdLabel_, created_);
    form->addRow(lastVisitedLabel_, lastVisited_);
    // The link check's verdict is carried along but not for the user to set.
    form->addRow(statusLabel_, status_);
    // The row is hidden, yet open() still fills it and apply() still reads it, so the status
    // passes through unchanged.
    form->setRowVisible(status_, false);
    retranslate();
}

void CPageDetailsAdvanced::retranslate() {
    rateLabel_->setText(context_.text(foundation::Text::PanelRate));
    visitsLabel_->setText(context_.text(foundation::Text::PanelVisitTimes));
    createdLabel_->setText(context_.text(foundation::Text::PanelCreatedTime));
    lastVisitedLabel_->setText(context_.text(foundation::Text::PanelLastVisitedTime));
    statusLabel_->setText(context_.text(foundation::Text::PanelStatus));
}

void CPageDetailsAdvanced::open() {
    // The status items are rebuilt on every open, valid at index 0 and invalid at 1, and that
    // order is what record_.status indexes.
    status_->clear();
    status_->addItem(context_.text(foundation::Text::StatusValid));
    status_->addItem(context_.text(foundation::Text::StatusInvalid));
    visits_->setCount(record_.visitCount);
    selectIndex(rate_, record_.rate);
    // This must follow the addItem calls; on an empty box selectIndex would turn any status into
    // -1.
    selectIndex(status_, record_.status);
    created_->setDateTime(store::fromSystemTime(record_.created));
    lastVisited_->setDateTime(store::fromSystemTime(record_.lastVisited));
    // The snapshot is read back from the pickers after setDateTime, so chosenTime() compares
    // against what is actually displayed and not against the raw stored time.
    createdShown_ = created_->dateTime();
    lastVisitedShown_ = lastVisited_->dateTime();
}

std::optional<widgets::PropertyPage::InputProblem> CPageDetailsAdvanced::checkInput() const {
    // An engaged count means the field holds a number, so the page has no problem to report.
    if (visits_->count()) {
        return std::nullopt;
    }
    // The desktop's own wording for this refusal; it is not one of the program's texts.
    return InputProblem{visits_, QStringLiteral("Please enter an integer.")};
}

void CPageDetailsAdvanced::apply(store::RecordEdit& edit) const {
    edit.rate = chosenIndex(rate_);
    edit.status = chosenIndex(status_);
    // If the count cannot be read, the record's old count is written instead of a made-up value.
    edit.visitCount = visits_->count().value_or(record_.visitCount);
    edit.created = chosenTime(created_, createdShown_, record_.created);
    edit.lastVisited = chosenTime(lastVisited_, lastVisitedShown_, record_.lastVisited);
}

} // namespace mv::panel
