/*
 * Turns the registry's icon sources into QIcons at construction and again on refresh(), in the
 * registry's order, so an index names the same browser in both. icon() falls back to the default
 * browser's icon.
 */
#include "widgets/IconList.h"

#include "foundation/BrowserRegistry.h"

#include <QFileInfo>

namespace mv::widgets {
namespace {

QIcon iconFor(const foundation::IconSource& source) {
    // Resource names and absolute paths load as files; any other name is looked up in the current
    // icon theme.
    if (source.fromResource) {
        return QIcon(source.name);
    }
    // A desktop entry names a theme icon, or a file by its absolute path.
    if (QFileInfo(source.name).isAbsolute()) {
        return QIcon(source.name);
    }
    return QIcon::fromTheme(source.name);
}

} // namespace

IconList::IconList(const foundation::BrowserRegistry& browsers) : browsers_(browsers) {
    refresh();
}

void IconList::refresh() {
    icons_.clear();
    for (const foundation::IconSource& source : browsers_.icons()) {
        icons_.push_back(iconFor(source));
    }
}

QIcon IconList::icon(int index) const {
    // If the list is too short to hold kDefaultBrowserIcon, the fallback is an empty QIcon. Null
    // entries, such as a theme icon that is not installed, also fall back.
    const QIcon fallback = icons_.size() > foundation::kDefaultBrowserIcon
                               ? icons_[static_cast<std::size_t>(foundation::kDefaultBrowserIcon)]
                               : QIcon();
    if (index < 0 || index >= count()) {
        return fallback;
    }
    const QIcon& found = icons_[static_cast<std::size_t>(index)];
    return found.isNull() ? fallback : found;
}

} // namespace mv::widgets
