#pragma once

#include "store/BookmarkRecord.h"

#include <QString>

#include <cstdint>

namespace mv::store {

// Positions in the icon list every list of the program shares.
inline constexpr int kFolderImage = 0;
inline constexpr int kDefaultBrowserImage = 1;

// The browser a link opens with, as the record stores it, and the picture that shows it.
struct BrowserChoice {
    int icon = kDefaultBrowserImage;
    std::uint8_t id = kDefaultBrowser;
    std::uint8_t subId = 0;
    bool operator==(const BrowserChoice&) const = default;
};

// What the tree needs to know about browsers: which one an executable is, and which picture a
// link shows. The browser registry answers; without one every link shows the default browser.
class BrowserImages {
public:
    virtual ~BrowserImages() = default;
    // May learn the executable as a new browser; an empty path is the default browser.
    virtual BrowserChoice browserFromPath(const QString& executable) = 0;
    // The picture of a link record (folders always show the folder image).
    virtual int linkImage(const BookmarkRecord& record) const = 0;
};

} // namespace mv::store
