/*
 * Builds the paths of the help pages shipped beside the executable from the program folder, a
 * "help/" folder, a language folder and a page file name. webPagePath adds a missing trailing
 * slash and, for the licence page only, prefers a plain license.txt in the program folder.
 * shippedWebPage fills in the running executable's folder and the system language.
 */
#include "foundation/WebPages.h"

#include "foundation/LocalisedText.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace mv::foundation {
namespace {

// Help, Home and Product have no file of their own and share index.html.
QString pageFileName(WebPage page) {
    switch (page) {
    case WebPage::Skins:
        return QStringLiteral("skins.html");
    case WebPage::Languages:
        return QStringLiteral("languages.html");
    case WebPage::License:
        return QStringLiteral("license.html");
    case WebPage::Help:
    case WebPage::Home:
    case WebPage::Product:
        break;
    }
    return QStringLiteral("index.html");
}

} // namespace

QString webPageLanguageFolder(int languageId) {
    return languageId == kLanguageChinaChinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

QString webPagePath(WebPage page, const QString& programFolder, int languageId) {
    QString folder = programFolder;
    // For example "/opt/mv" becomes "/opt/mv/", so Skins in mainland Chinese gives
    // "/opt/mv/help/zh_CN/skins.html".
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    if (page == WebPage::License) {
        const QString licence = folder + QStringLiteral("license.txt");
        // isFile is false for a missing path or a folder, and both fall through to the language's
        // licence page.
        if (QFileInfo(licence).isFile()) {
            return licence;
        }
    }
    return folder + QStringLiteral("help/") + webPageLanguageFolder(languageId) + QLatin1Char('/') + pageFileName(page);
}

QString shippedWebPage(WebPage page) {
    return webPagePath(page, QCoreApplication::applicationDirPath(), systemLanguageId());
}

QString programWebAddress() {
    // The same site as the sample link of a new database and the update check.
    return QStringLiteral("https://www.markvault.org/");
}

} // namespace mv::foundation
