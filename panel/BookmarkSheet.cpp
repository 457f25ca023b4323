/*
 * Builds the property sheet of one bookmark, with a details page and an advanced page both filled
 * from the item's record, and keeps only the item's handle. run blocks in exec; the accepted
 * signal runs apply, whose result is stored in applied_ for run to return. apply looks the item up
 * again, gathers the opened pages into one RecordEdit and hands that to the document.
 */
#include "panel/BookmarkSheet.h"

#include "foundation/AppContext.h"
#include "panel/CPageDetails.h"
#include "panel/CPageDetailsAdvanced.h"
#include "store/BookmarkDocument.h"
#include "widgets/CUrlPropertySheet.h"

namespace mv::panel {

BookmarkSheet::BookmarkSheet(foundation::AppContext& context, const widgets::IconList& icons,
                             store::BookmarkDocument& document, const store::BookmarkItem& item, QWidget* parent)
    : document_(document), handle_(item.handle()),
      sheet_(std::make_unique<widgets::CUrlPropertySheet>(widgets::CUrlPropertySheet::Mode::Bookmark, context, parent)),
      details_(new CPageDetails(*item.record(), context, icons)),
      advanced_(new CPageDetailsAdvanced(*item.record(), context)) {
    sheet_->addPage(details_, context.text(foundation::Text::PanelBookmarkGeneral));
    sheet_->addPage(advanced_, context.text(foundation::Text::PanelBookmarkAdvanced));
    QObject::connect(sheet_.get(), &widgets::CUrlPropertySheet::accepted, [this] { applied_ = apply(); });
}

BookmarkSheet::~BookmarkSheet() = default;

bool BookmarkSheet::run() {
    sheet_->exec();
    return applied_;
}

bool BookmarkSheet::apply() {
    // By handle: the sheet holds no pointer into the tree while the user types.
    store::BookmarkItem* item = document_.tree().itemForHandle(handle_);
    // When the handle no longer finds an item, or finds the root, OK edits nothing and run returns
    // false.
    if (item == nullptr || item->isRoot()) {
        return false;
    }
    store::RecordEdit edit = store::RecordEdit::of(*item->record());
    // Each opened page writes its fields into the same edit, so both pages become one editRecord
    // call.
    if (details_->isOpened()) {
        details_->apply(edit);
    }
    if (advanced_->isOpened()) {
        advanced_->apply(edit);
    }
    return document_.editRecord(item, edit);
}

} // namespace mv::panel
