#pragma once

#include "store/BookmarkRecord.h"

namespace mv::store {

inline constexpr int kFolderImage = 0;
inline constexpr int kDefaultBrowserImage = 1;

// The icon-list index that shows a record: the folder image for a folder, otherwise the image of
// the browser that opens it.
int recordImage(const BookmarkRecord& record);

} // namespace mv::store
