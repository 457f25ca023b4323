/*
 * Builds the name that Undo and Redo show for a history step. The name is the localised text of
 * the step kind, followed by a localised item count for the kinds that touch many items.
 */
#include "shell/UndoStepText.h"

#include "foundation/LocalisedText.h"

namespace mv::shell {
namespace {

using foundation::Text;
using store::StepKind;

// Maps each step kind to its text. The return after the switch covers a value that matches none of
// the cases.
Text kindText(StepKind kind) {
    switch (kind) {
    case StepKind::Add:
        return Text::StepAdd;
    case StepKind::NewFolder:
        return Text::StepNewFolder;
    case StepKind::Delete:
        return Text::StepDelete;
    case StepKind::Move:
        return Text::StepMove;
    case StepKind::Rename:
        return Text::StepRename;
    case StepKind::Edit:
        return Text::StepEdit;
    case StepKind::Hot:
        return Text::StepHot;
    case StepKind::HotOrder:
        return Text::StepHotOrder;
    case StepKind::Expand:
        return Text::StepExpand;
    case StepKind::Properties:
        return Text::StepProperties;
    case StepKind::Import:
        return Text::StepImport;
    case StepKind::Grab:
        return Text::StepGrab;
    case StepKind::Paste:
        return Text::StepPaste;
    case StepKind::Cut:
        return Text::StepCut;
    case StepKind::ClearEmpty:
        return Text::StepClearEmpty;
    case StepKind::UseNewAddress:
        return Text::StepUseNewAddress;
    }
    return Text::StepEdit;
}

// Steps that change many items at once say how many.
bool counts(StepKind kind) {
    // NewFolder, Rename, Edit, Hot, HotOrder, Expand, Properties and Grab reach the default and
    // show no count.
    switch (kind) {
    case StepKind::Add:
    case StepKind::Delete:
    case StepKind::Move:
    case StepKind::Import:
    case StepKind::Paste:
    case StepKind::Cut:
    case StepKind::ClearEmpty:
    case StepKind::UseNewAddress:
        return true;
    default:
        return false;
    }
}

} // namespace

QString stepText(const foundation::LocalisedTexts& texts, store::StepName name) {
    const QString kind = texts.text(kindText(name.kind));
    // A count of zero or less leaves the bare kind text, even for a counting kind.
    if (!counts(name.kind) || name.count <= 0) {
        return kind;
    }
    // A count of 1 uses its own singular text. Any larger count fills the lowest placeholder of
    // the plural text, so 3 with Delete gives the Delete text, one space, then the plural text
    // carrying 3.
    const QString items = name.count == 1 ? texts.text(Text::StepOneItem) : texts.text(Text::StepItems).arg(name.count);
    return QStringLiteral("%1 %2").arg(kind, items);
}

} // namespace mv::shell
