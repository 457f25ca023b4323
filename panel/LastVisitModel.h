#pragma once

#include "panel/LinkListModel.h"

#include <functional>

namespace mv::foundation {
class BrowserRegistry;
} // namespace mv::foundation
namespace mv::store {
class LastVisitList;
struct LastVisitEntry;
} // namespace mv::store

namespace mv::panel {

// The last-visited list as the list widget shows it: each row owns a copy of the link, so it
// outlives the bookmark it came from.
class LastVisitModel : public LinkListModel {
    Q_OBJECT
public:
    // Set by the view: opens the link with its browser. A visit from this list changes neither a
    // bookmark nor the order of the list.
    using Opener = std::function<void(const store::LastVisitEntry&)>;

    LastVisitModel(store::LastVisitList& list, const foundation::BrowserRegistry& browsers,
                   const widgets::IconList& icons, QObject* parent = nullptr);
    void setOpener(Opener open) { open_ = std::move(open); }

    int rowCount(const QModelIndex& parent = {}) const override;

    bool canEdit() const override { return false; }
    void visitRow(int row) override;
    bool editRow(int row) override;
    bool deleteRow(int row) override;
    bool moveRowTo(int from, int to) override;

protected:
    QString rowText(int row) const override;
    int rowImage(int row) const override;
    QString rowTooltip(int row) const override;

private:
    void followList();

    store::LastVisitList& list_;
    const foundation::BrowserRegistry& browsers_;
    Opener open_;
};

} // namespace mv::panel
