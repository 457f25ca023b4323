#pragma once

#include "store/BookmarkRecord.h"
#include "widgets/PropertyPage.h"

#include <QDateTime>

class QComboBox;
class QDateTimeEdit;
class QLabel;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::store {
struct RecordEdit;
}

namespace mv::panel {

class VisitCountBox;

// The "Advanced" page of the bookmark sheet: rate, visit count, created and last-visited time,
// and the link check's status, which is kept but not shown.
class CPageDetailsAdvanced : public widgets::PropertyPage {
    Q_OBJECT
public:
    static constexpr int kRates = 10;
    // What the record stores for a rate or status left unselected.
    static constexpr std::uint8_t kNoChoice = 255;

    CPageDetailsAdvanced(const store::BookmarkRecord& record, const foundation::AppContext& context,
                         QWidget* parent = nullptr);

    std::optional<InputProblem> checkInput() const override;
    void apply(store::RecordEdit& edit) const;

    QComboBox* rateBox() const { return rate_; }
    VisitCountBox* visitCountBox() const { return visits_; }
    QDateTimeEdit* createdEdit() const { return created_; }
    QDateTimeEdit* lastVisitedEdit() const { return lastVisited_; }
    QComboBox* statusBox() const { return status_; }

protected:
    void open() override;

private:
    void retranslate();

    const store::BookmarkRecord record_;
    const foundation::AppContext& context_;
    QComboBox* rate_;
    VisitCountBox* visits_;
    QDateTimeEdit* created_;
    QDateTimeEdit* lastVisited_;
    QComboBox* status_;
    QLabel* rateLabel_;
    QLabel* visitsLabel_;
    QLabel* createdLabel_;
    QLabel* lastVisitedLabel_;
    QLabel* statusLabel_;
    QDateTime createdShown_;
    QDateTime lastVisitedShown_;
};

} // namespace mv::panel
