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
    // The address itself decides: another address can share the sample link's fingerprint, and
    // taking it for the sample would let a real bookmark go unsaved.
    return chineseInterface && tree.itemCount() == 1 && tree.findByAddress(sampleLinkAddress()) != nullptr;
}

} // namespace mv::store
