#pragma once

#include <QIcon>

#include <vector>

namespace mv::exchange {
class BrowserRegistry;
}

namespace mv::panel {

// The one 16 x 16 icon list every list of the program shares: 0 folder, 1 default browser,
// 2-13 the built-in browsers, then the custom browsers in the order the registry learnt them.
class IconList {
public:
    explicit IconList(const exchange::BrowserRegistry& browsers);

    // The icon at `index`; the default browser's for an index the list does not hold.
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(icons_.size()); }
    // Reads the registry again (after it learnt a custom browser).
    void refresh();

private:
    const exchange::BrowserRegistry& browsers_;
    std::vector<QIcon> icons_;
};

} // namespace mv::panel
