/*
 * Reads the connectivity-check and update endpoints from the "Settings" section. Each value falls
 * back to the struct's own default when its key is missing.
 */
#include "options/NetworkSettings.h"

#include "foundation/AppSettings.h"

namespace mv::options {

NetworkSettings NetworkSettings::load(const foundation::AppSettings& settings) {
    const QString section = QStringLiteral("Settings");
    NetworkSettings network;
    network.checkHost = settings.readString(section, QStringLiteral("check_host"), network.checkHost);
    // The timeout is a long but is read as an int, its default narrowed for the call.
    network.checkPort = settings.readInt(section, QStringLiteral("check_port"), network.checkPort);
    network.checkTimeoutSeconds =
        settings.readInt(section, QStringLiteral("check_timeout"), static_cast<int>(network.checkTimeoutSeconds));
    network.updateSite = settings.readString(section, QStringLiteral("update_site"), network.updateSite);
    network.updatePath = settings.readString(section, QStringLiteral("update_path"), network.updatePath);
    network.downloadPage = settings.readString(section, QStringLiteral("download_page"), network.downloadPage);
    if (!network.updateSite.endsWith(QLatin1Char('/'))) {
        network.updateSite += QLatin1Char('/');
    }
    return network;
}

} // namespace mv::options
