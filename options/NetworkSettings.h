#pragma once

#include <QString>

namespace mv::foundation {
class AppSettings;
} // namespace mv::foundation

namespace mv::options {

// Where the program reaches out to, as settings so that another site (or a test's loopback
// server) can stand in for the defaults.
struct NetworkSettings {
    QString checkHost = QStringLiteral("www.wikipedia.org"); // the connectivity test's web host
    int checkPort = 80;
    long checkTimeoutSeconds = 5;
    QString updateSite = QStringLiteral("https://www.markvault.org/");
    QString updatePath = QStringLiteral("download/fup");
    // Where "Yes" to a newer version leads: the project's download page.
    QString downloadPage = QStringLiteral("https://www.markvault.org/download/");

    static NetworkSettings load(const foundation::AppSettings& settings);
};

} // namespace mv::options
