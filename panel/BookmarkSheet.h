#pragma once

#include <cstdint>
#include <memory>

class QWidget;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
} // namespace mv::store

namespace mv::widgets {
class CUrlPropertySheet;
} // namespace mv::widgets

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::panel {

class CPageDetails;
class CPageDetailsAdvanced;

// The property sheet of one bookmark. OK becomes one edit command of the document, made of what
// the opened pages show; Cancel changes nothing.
class BookmarkSheet {
public:
    BookmarkSheet(foundation::AppContext& context, const widgets::IconList& icons, store::BookmarkDocument& document,
                  const store::BookmarkItem& item, QWidget* parent = nullptr);
    ~BookmarkSheet();
    BookmarkSheet(const BookmarkSheet&) = delete;
    BookmarkSheet& operator=(const BookmarkSheet&) = delete;

    // Runs the sheet modally; true when it closed with OK and the record was edited.
    bool run();

    widgets::CUrlPropertySheet& sheet() { return *sheet_; }
    CPageDetails& details() { return *details_; }
    CPageDetailsAdvanced& advanced() { return *advanced_; }

private:
    bool apply();

    store::BookmarkDocument& document_;
    std::uint32_t handle_;
    std::unique_ptr<widgets::CUrlPropertySheet> sheet_;
    CPageDetails* details_;
    CPageDetailsAdvanced* advanced_;
    bool applied_ = false;
};

} // namespace mv::panel
