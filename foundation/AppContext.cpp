/*
 * Builds, once, the state shared by the whole program. Members are set up in declaration order:
 * the program folder, the settings, then the options block and remembered paths read from them,
 * the browser registry and the services. After that, missing services are filled in, browsers are
 * loaded and texts are read from the remembered language file. Every language change goes through
 * setTexts, which emits textsChanged.
 */
#include "foundation/AppContext.h"

#include "platform/ProgramFolder.h"

#include <algorithm>

namespace mv::foundation {
namespace {

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Larger lists than this come only from a damaged profile.
constexpr std::uint32_t kLargestList = 100000;

} // namespace

PlatformServices PlatformServices::system() {
    return {platform::makeSystemShell(), platform::makeSystemSoundPlayer()};
}

AppContext::AppContext() : AppContext(Setup{}) {}

// set_ and paths_ read *settings_, so they must stay declared after settings_.
AppContext::AppContext(Setup setup)
    : programFolder_(withSlash(setup.programFolder.isEmpty() ? platform::detectProgramFolder() : setup.programFolder)),
      settings_(std::make_unique<foundation::AppSettings>(
          setup.profilePath.isEmpty() ? foundation::AppSettings::defaultProfilePath() : setup.profilePath)),
      set_(foundation::SetBlock::load(*settings_)),
      paths_(std::make_unique<foundation::RememberedPaths>(*settings_, programFolder_)),
      browsers_(std::move(setup.iconLocator), std::move(setup.programFinder)), services_(std::move(setup.services)) {
    // Setup may supply only some services; the missing ones become the system's.
    if (!services_.shell) {
        services_.shell = platform::makeSystemShell();
    }
    if (!services_.sound) {
        services_.sound = platform::makeSystemSoundPlayer();
    }
    browsers_.load(*settings_, set_);
    setTexts(paths_->read(foundation::FileKind::Language));
}

AppContext::~AppContext() = default;

// Example: a stored count of 4000000000 gives 100000, so the cast to int cannot overflow.
int AppContext::hotCapacity() const {
    return static_cast<int>(std::min(set_.hotItemCount, kLargestList));
}

int AppContext::lastCapacity() const {
    return static_cast<int>(std::min(set_.lastItemCount, kLargestList));
}

void AppContext::setTexts(const QString& languageFile) {
    texts_ = LocalisedTexts(languageFile);
    Q_EMIT textsChanged();
}

void AppContext::loadLanguageFile(const QString& path) {
    paths_->write(foundation::FileKind::Language, path);
    setTexts(path);
}

void AppContext::useDefaultLanguage() {
    paths_->forget(foundation::FileKind::Language);
    // Forgetting the path means the next start also reads no language file.
    setTexts(QString());
}

bool AppContext::saveSettings() {
    // The browsers and options are written into the settings first, so sync() puts them in the
    // file.
    browsers_.save(*settings_, set_);
    set_.save(*settings_);
    return settings_->sync();
}

} // namespace mv::foundation
