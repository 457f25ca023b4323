#pragma once

#include "shell/UpdateCheck.h"

#include <QString>

class QWidget;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::foundation {
class AppMessageEvent;
} // namespace mv::foundation

namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets

namespace mv::shell {

// What WM_UPDATE_RESULT carries.
struct UpdateResult {
    UpdateOutcome outcome = UpdateOutcome::Failed;
    ProgramVersion newest{}; // for a newer version
    QString error;           // for a failed check

    static UpdateResult of(const foundation::AppMessageEvent& message);
};

// Tells the user what an update check found. A newer version is offered whatever started the
// check, and Yes opens the product page; that the version is up to date, or that the check failed
// and why, only a check the user asked for says.
void showUpdateResult(foundation::AppContext& context, widgets::MessageBoxes& messages, const UpdateResult& result,
                      bool manual, QWidget* window);

} // namespace mv::shell
