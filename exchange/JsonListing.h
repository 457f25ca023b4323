#pragma once

#include "exchange/Utf8Output.h"

namespace mv::store {
class BookmarkTree;
} // namespace mv::store

namespace mv::exchange {

// The whole tree as a JSON array of items, each with its record's fields and, when it has
// children, their items in "children". The layout is QJsonDocument's indented one (keys in
// order, four spaces a level), but the text is written item by item as the tree is walked:
// no document is built, and no nesting depth is recursed into.
void writeJsonListing(const store::BookmarkTree& tree, Utf8Output& out);

} // namespace mv::exchange
