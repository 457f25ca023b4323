#pragma once

#include "store/Backups.h"

#include <chrono>

namespace mv::store {
class BookmarkDocument;
}

namespace mv::foundation {
class AppSettings;
} // namespace mv::foundation

namespace mv::options {

// How saves keep earlier versions and wait for other writers, from the profile's "Settings"
// section: "backups" (1 on, 0 off), "backup_saves" (the newest kept), "backup_days" (days whose
// first save is kept), "backup_folder" (where; empty: the default) and "lock_wait" (seconds a
// save waits while another program writes the database).
struct SaveSettings {
    store::BackupPolicy backups{};
    std::chrono::milliseconds lockWait{std::chrono::seconds(10)};

    static SaveSettings load(const foundation::AppSettings& settings);
    // Hands the settings to the document that saves.
    void applyTo(store::BookmarkDocument& document) const;
};

} // namespace mv::options
