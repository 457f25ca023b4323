#pragma once

#include "exchange/BrowserRegistry.h"
#include "store/BookmarkRecord.h"

namespace mv::store {

inline constexpr int kFolderImage = exchange::kFolderIcon;
inline constexpr int kDefaultBrowserImage = exchange::kDefaultBrowserIcon;

// The icon-list index that shows a record: the folder image for a folder, otherwise the image of
// the browser that opens it.
int recordImage(const BookmarkRecord& record);

} // namespace mv::store
