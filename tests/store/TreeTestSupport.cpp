#include "store/TreeTestSupport.h"

#include "store/Fingerprint.h"

namespace mv::test {

QString addressFor(const std::string& title) {
    return QStringLiteral("https://example.test/") + QString::fromStdString(title);
}

void buildTree(store::BookmarkTree& tree, const std::vector<std::string>& outline) {
    std::vector<store::BookmarkItem*> parents{tree.root()};
    for (const std::string& line : outline) {
        const std::size_t depth = line.find_first_not_of(' ') / 2;
        const std::string title = line.substr(depth * 2);
        parents.resize(depth + 1);
        const QString address = addressFor(title);
        store::BookmarkItem* item = tree.createItem(
            {QString::fromStdString(title), store::computeFingerprint(address), address}, parents.back());
        parents.push_back(item);
    }
}

namespace {

void describe(const store::BookmarkItem* item, std::string& out) {
    for (int row = 0; row < item->childCount(); ++row) {
        const store::BookmarkItem* child = item->child(row);
        if (row > 0) {
            out += ',';
        }
        out += child->title().toStdString();
        if (child->childCount() > 0) {
            out += '(';
            describe(child, out);
            out += ')';
        }
    }
}

} // namespace

std::string shape(const store::BookmarkTree& tree) {
    std::string out;
    describe(tree.root(), out);
    return out;
}

std::vector<store::BookmarkRecord> recordsWithLevels(const std::vector<std::pair<int, std::string>>& levels) {
    std::vector<store::BookmarkRecord> records;
    for (const auto& [level, title] : levels) {
        store::BookmarkRecord record = store::blankRecord();
        record.level = level;
        record.isLink = 1;
        record.browser = store::kDefaultBrowser;
        store::setSlotText(record.title, QString::fromStdString(title));
        records.push_back(record);
    }
    return records;
}

} // namespace mv::test
