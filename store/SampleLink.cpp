#include "store/SampleLink.h"

#include "store/BookmarkTree.h"
#include "store/Fingerprint.h"

namespace mv::store {

QString sampleLinkTitle() {
    return QStringLiteral(u"精品网站导航及点评");
}

QString sampleLinkAddress() {
    return QStringLiteral("https://www.markvault.org/cn/daohang.html");
}

void addSampleLink(BookmarkTree& tree) {
    const QString address = sampleLinkAddress();
    BookmarkItem* item = tree.createItem({sampleLinkTitle(), computeFingerprint(address), address}, tree.root(), 0);
    if (item == nullptr) {
        return;
    }
    tree.addToHotList(item, 0);
}

bool countsAsEmpty(const BookmarkTree& tree, bool chineseInterface) {
    if (tree.itemCount() == 0) {
        return true;
    }
    return chineseInterface && tree.itemCount() == 1 &&
           tree.recordList().front()->fingerprint == computeFingerprint(sampleLinkAddress());
}

} // namespace mv::store
