// The whole-database outputs are written item by item, straight as UTF-8, with one time-zone
// lookup: each must give the very bytes the Qt-built text gave.
#include "exchange/JsonListing.h"
#include "exchange/Utf8Output.h"
#include "store/BookmarkTree.h"
#include "store/Fingerprint.h"
#include "store/IsoLocalTime.h"
#include "support/ScopedEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <ctime>

using namespace mv;

namespace {

// Texts with everything an encoder can get wrong: markup and escapes, controls, two- three- and
// four-byte characters, and surrogates without their partner (at the end and in the middle).
const QString kTexts[] = {
    QString(),
    QStringLiteral("plain ASCII"),
    QStringLiteral(u"quote \" backslash \\ slash / tab \t newline \n return \r"),
    QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F) + QStringLiteral("\b\f"),
    QStringLiteral(u"Ünïcode é 链接 \u20AC"),
    QStringLiteral(u"clef \U0001D11E emoji \U0001F600"),
    QStringLiteral("lone high ") + QChar(0xD834),
    QChar(0xDD1E) + QStringLiteral(" lone low, then high in the middle ") + QChar(0xD834) + QStringLiteral("x"),
};

TEST(Utf8Output, SameBytesAsQtForEveryText) {
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        exchange::Utf8Output out;
        out.putUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<std::size_t>(text.size())));
        EXPECT_EQ(out.take(), text.toUtf8());
    }
}

// With a sink, the output leaves in pieces as the buffer fills; joined they are the whole text.
TEST(Utf8Output, SinkReceivesEverythingInOrderAndReportsRefusal) {
    QByteArray received;
    int pieces = 0;
    exchange::Utf8Output out([&](std::span<const char> bytes) {
        received.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        ++pieces;
        return true;
    });
    QByteArray expected;
    for (int n = 0; n < 20000; ++n) {
        out.put("line ");
        out.putNumber(n - 10000);
        out.putUtf16(u" \u94FE\n");
        expected += "line " + QByteArray::number(n - 10000) + QStringLiteral(u" \u94FE\n").toUtf8();
    }
    ASSERT_TRUE(out.finish());
    EXPECT_EQ(received, expected);
    EXPECT_GT(pieces, 1);

    exchange::Utf8Output refused([](std::span<const char>) { return false; });
    refused.put("x");
    EXPECT_FALSE(refused.finish());
}

QString isoTime(const store::SystemTime& time) {
    const QDateTime local = store::fromSystemTime(time);
    return local.isValid() ? local.toString(Qt::ISODate) : QString();
}

// The listing as it was built before: a QJsonDocument of the whole tree.
QJsonObject jsonItem(const store::BookmarkTree& tree, const store::BookmarkItem* item) {
    const store::BookmarkRecord& record = *item->record();
    QJsonObject object{
        {QStringLiteral("title"), item->title()},
        {QStringLiteral("address"), store::slotText(record.address)},
        {QStringLiteral("browser"), record.browser},
        {QStringLiteral("browserVariant"), record.browserVariant},
        {QStringLiteral("hot"), tree.hotList().contains(item->handle())},
        {QStringLiteral("visitCount"), record.visitCount},
        {QStringLiteral("created"), isoTime(record.created)},
        {QStringLiteral("lastVisited"), isoTime(record.lastVisited)},
    };
    if (item->childCount() > 0) {
        QJsonArray children;
        for (int row = 0; row < item->childCount(); ++row) {
            children.append(jsonItem(tree, item->child(row)));
        }
        object.insert(QStringLiteral("children"), children);
    }
    return object;
}

QByteArray documentListing(const store::BookmarkTree& tree) {
    QJsonArray top;
    for (int row = 0; row < tree.root()->childCount(); ++row) {
        top.append(jsonItem(tree, tree.root()->child(row)));
    }
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

QByteArray streamedListing(const store::BookmarkTree& tree) {
    exchange::Utf8Output out;
    exchange::writeJsonListing(tree, out);
    return out.take();
}

TEST(JsonListing, SameBytesAsTheWholeDocument) {
    store::BookmarkTree tree;
    EXPECT_EQ(streamedListing(tree), documentListing(tree)) << "the empty tree";

    store::BookmarkItem* parent = tree.root();
    int n = 0;
    for (const QString& text : kTexts) {
        const QString address = QStringLiteral("https://t.test/") + text;
        store::BookmarkItem* item = tree.createItem({text, store::computeFingerprint(address), address}, parent);
        store::RecordEdit edit = store::RecordEdit::of(*item->record());
        edit.visitCount = n * 1000 - 1;
        edit.browser = static_cast<std::uint8_t>(10 + n);
        edit.browserVariant = static_cast<std::uint8_t>(n);
        edit.created = n % 3 == 0 ? store::SystemTime{} : store::SystemTime{2026, 3, 0, 29, 1, 59, 59, 999};
        tree.editRecord(item, edit);
        if (n % 2 == 0) {
            tree.addToHotList(item);
        }
        // Alternately a sibling and a child, so that items close at several depths at once.
        parent = n % 2 == 0 ? item : parent;
        ++n;
    }
    tree.createItem({QStringLiteral("last top-level"), store::kNoFingerprint, {}}, tree.root());
    EXPECT_EQ(streamedListing(tree), documentListing(tree));
}

// The stored clock readings written in the local zone, also at the edges of daylight saving time,
// where a reading may not exist (the clock jumps forward) or exist twice.
TEST(IsoLocalTime, SameTextAsAConversionPerTime) {
    // The C library reads TZ again only when asked: after the variable comes back too.
    const auto zoneBack = qScopeGuard([] { tzset(); });
    mv::test::ScopedEnvironment zone;
    for (const char* name : {"Europe/Berlin", "America/Santiago", "UTC"}) {
        SCOPED_TRACE(name);
        zone.set("TZ", name);
        tzset();
        store::IsoLocalTime times;
        const store::SystemTime cases[] = {
            {},                               // zero: no text
            {2026, 12, 0, 13, 10, 0, 0, 0},   // ordinary winter time
            {2026, 7, 0, 1, 23, 59, 59, 999}, // summer, last millisecond
            {2026, 3, 0, 29, 2, 30, 0, 0},    // in Berlin's gap
            {2026, 10, 0, 25, 2, 30, 0, 0},   // in Berlin's overlap
            {2026, 9, 0, 6, 0, 30, 0, 0},     // in Santiago's gap
            {2026, 4, 0, 4, 23, 30, 0, 0},    // in Santiago's overlap
            {2026, 2, 0, 30, 12, 0, 0, 0},    // no such day
            {2026, 1, 0, 1, 24, 0, 0, 0},     // no such hour
            {10000, 1, 0, 1, 0, 0, 0, 0},     // past four-digit years
            {1601, 1, 0, 1, 0, 0, 0, 0},      // the earliest a record can say
            {1970, 1, 0, 1, 0, 0, 0, 0},
        };
        for (const store::SystemTime& time : cases) {
            SCOPED_TRACE(testing::Message() << time.year << '-' << time.month << '-' << time.day << ' ' << time.hour
                                            << ':' << time.minute);
            EXPECT_EQ(QString::fromLatin1(times.text(time)), isoTime(time));
        }
    }
}

} // namespace
