#include "platform/PageReader.h"

#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

TEST(PageReader, NoAccessibilityBusMeansNoReader) {
    const mv::test::TestHome home;
    const QByteArray nowhere = "unix:path=" + home.path(QStringLiteral("no-such-bus")).toLocal8Bit();
    const mv::test::ScopedEnvironment environment({{"DISPLAY", QByteArray()},
                                                   {"WAYLAND_DISPLAY", QByteArray()},
                                                   {"AT_SPI_BUS_ADDRESS", nowhere},
                                                   {"DBUS_SESSION_BUS_ADDRESS", nowhere}});
    EXPECT_EQ(mv::platform::PageReader::atspi(), nullptr);
    EXPECT_EQ(mv::platform::PageReader::atspi(), nullptr) << "a second try fails the same, without a crash";
}

} // namespace
