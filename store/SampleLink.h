#pragma once

#include <QString>

namespace mv::store {

class BookmarkTree;

// A new database on a Chinese interface starts with one hot sample link.
QString sampleLinkTitle();
QString sampleLinkAddress();
void addSampleLink(BookmarkTree& tree);

// An unnamed database needs no saving when it holds nothing, or (Chinese interface only) nothing
// but the sample link.
bool countsAsEmpty(const BookmarkTree& tree, bool chineseInterface);

} // namespace mv::store
