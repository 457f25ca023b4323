#pragma once

#include <QIcon>

#include <vector>

namespace mv::foundation {
class BrowserRegistry;
} // namespace mv::foundation

namespace mv::widgets {

// The one 16 x 16 icon list every list of the program shares: 0 folder, 1 default browser,
// 2-13 the built-in browsers, then the custom browsers in the order the registry learnt them.
class IconList {
public:
    explicit IconList(const foundation::BrowserRegistry& browsers);

    // The icon at `index`; the default browser's for an index the list does not hold.
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(icons_.size()); }
    // Reads the registry again (after it learnt a custom browser).
    void refresh();

private:
    const foundation::BrowserRegistry& browsers_;
    std::vector<QIcon> icons_;
};

} // namespace mv::widgets
