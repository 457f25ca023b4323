#pragma once

#include "foundation/AppContext.h"
#include "store/BookmarkDocument.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"
#include "widgets/IconList.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace mv::test {

// The dialogs' surroundings: a context in a temporary home whose shell and sound player only note
// what they are asked, an empty document, the icon list, and a loopback web server that the
// proxies of the machine never see.
class DialogTest : public testing::Test {
protected:
    DialogTest();

    // A link below `parent` (none: the top level); an empty address makes an empty bookmark.
    store::BookmarkItem* addLink(const QString& title, const QString& address, store::BookmarkItem* parent = nullptr);
    store::BookmarkItem* addFolder(const QString& title, store::BookmarkItem* parent = nullptr);
    QStringList titles() const;

    TestHome home;
    ScopedEnvironment proxies;
    QStringList opened;
    QStringList played;
    std::unique_ptr<foundation::AppContext> context;
    std::unique_ptr<widgets::IconList> icons;
    store::BookmarkDocument document;
    LoopbackHttpServer server;
};

// Waits, dispatching events, until `done` holds or ten seconds have passed.
bool waitFor(const std::function<bool()>& done);

} // namespace mv::test
