#include "exchange/JsonListing.h"

#include "store/IsoLocalTime.h"
#include "store/TreeWalk.h"

namespace mv::exchange {
namespace {

char hexDigit(unsigned value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

bool isSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Quoted and escaped as QJsonDocument writes strings: the two-character escapes where JSON has
// them, \u00XX for other control characters and \uXXXX for a surrogate without its partner.
void putJsonString(Utf8Output& out, std::u16string_view text) {
    out.put('"');
    std::size_t plain = 0; // start of the run not written yet
    const auto flush = [&](std::size_t end) {
        out.putUtf16(text.substr(plain, end - plain));
        plain = end + 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && c != u'"' && c != u'\\' && !isSurrogate(c)) {
            continue;
        }
        if (isSurrogate(c) && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i; // a whole pair: UTF-8 like any other character
            continue;
        }
        flush(i);
        out.put('\\');
        switch (c) {
        case u'"':
            out.put('"');
            break;
        case u'\\':
            out.put('\\');
            break;
        case u'\b':
            out.put('b');
            break;
        case u'\f':
            out.put('f');
            break;
        case u'\n':
            out.put('n');
            break;
        case u'\r':
            out.put('r');
            break;
        case u'\t':
            out.put('t');
            break;
        default:
            out.put('u');
            out.put(hexDigit((c >> 12) & 0xF));
            out.put(hexDigit((c >> 8) & 0xF));
            out.put(hexDigit((c >> 4) & 0xF));
            out.put(hexDigit(c & 0xF));
        }
    }
    flush(text.size());
    out.put('"');
}

// One item's object. Its keys come in QJsonObject's order, so "children" falls in the middle:
// the keys before it are written on entering the item, the rest once its children are done.
class ItemWriter {
public:
    ItemWriter(const store::BookmarkTree& tree, Utf8Output& out) : tree_(tree), out_(out) {}

    void enter(const store::BookmarkItem* item, int depth) {
        const store::BookmarkRecord& record = *item->record();
        out_.putSpaces(braceIndent(depth));
        out_.put("{\n");
        stringField(depth, "address", store::slotView(record.address));
        numberField(depth, "browser", record.browser);
        numberField(depth, "browserVariant", record.browserVariant);
        if (item->childCount() > 0) {
            key(depth, "children");
            out_.put("[\n");
            return;
        }
        finish(item, depth);
    }

    void leave(const store::BookmarkItem* item, int depth) {
        out_.putSpaces(braceIndent(depth) + kIndent);
        out_.put(']');
        next();
        finish(item, depth);
    }

private:
    static constexpr int kIndent = 4;
    // Every level of items is an array inside an object: two indents a level.
    static int braceIndent(int depth) { return kIndent * (2 * depth + 1); }

    void key(int depth, std::string_view name) {
        out_.putSpaces(braceIndent(depth) + kIndent);
        out_.put('"');
        out_.put(name);
        out_.put("\": ");
    }
    void next() { out_.put(",\n"); }
    // A key, its value and the comma: every key but the last of an object.
    void stringField(int depth, std::string_view name, std::u16string_view value) {
        key(depth, name);
        putJsonString(out_, value);
        next();
    }
    void numberField(int depth, std::string_view name, std::int64_t value) {
        key(depth, name);
        out_.putNumber(value);
        next();
    }
    void timeField(int depth, std::string_view name, const store::SystemTime& time) {
        key(depth, name);
        out_.put('"');
        out_.put(times_.text(time));
        out_.put('"');
        next();
    }

    void finish(const store::BookmarkItem* item, int depth) {
        const store::BookmarkRecord& record = *item->record();
        timeField(depth, "created", record.created);
        key(depth, "hot");
        out_.put(tree_.hotList().contains(item->handle()) ? "true" : "false");
        next();
        timeField(depth, "lastVisited", record.lastVisited);
        stringField(depth, "title", store::slotView(record.title));
        key(depth, "visitCount");
        out_.putNumber(record.visitCount);
        out_.put('\n');
        out_.putSpaces(braceIndent(depth));
        out_.put('}');
        const bool last = item->row() + 1 == item->parent()->childCount();
        out_.put(last ? "\n" : ",\n");
    }

    const store::BookmarkTree& tree_;
    Utf8Output& out_;
    store::IsoLocalTime times_;
};

} // namespace

void writeJsonListing(const store::BookmarkTree& tree, Utf8Output& out) {
    out.put("[\n");
    ItemWriter items(tree, out);
    store::walkTree(
        tree.root(), [&items](const store::BookmarkItem* item, int depth) { items.enter(item, depth); },
        [&items](const store::BookmarkItem* item, int depth) { items.leave(item, depth); });
    out.put("]\n");
}

} // namespace mv::exchange
