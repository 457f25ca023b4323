#include "store/RecordImage.h"

namespace mv::store {

// Browser icons arrive with the browser registry; until then every link shows the default image.
int recordImage(const BookmarkRecord& record) {
    return record.isLink == 0 ? kFolderImage : kDefaultBrowserImage;
}

} // namespace mv::store
