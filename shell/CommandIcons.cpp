/*
 * Chooses the icon of a toolbar command from a fixed table, trying the desktop theme's icon name
 * first, then the style's standard picture, and last a bold coloured character painted at 16, 24
 * and 32 pixels. A command that is not in the table gets a null icon.
 */
#include "shell/CommandIcons.h"

#include "panel/TreeCommandIds.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace mv::shell {
namespace {

namespace command = panel::command;

// Where one command's picture comes from, in the order commandIcon() tries them.
struct IconSource {
    int command;
    const char* themeName;
    QStyle::StandardPixmap standard; // SP_CustomBase: none
    char16_t symbol;                 // drawn when neither gives a picture
    QRgb colour;
};

// Standard pixmaps end below SP_CustomBase, so this value serves as the table's "no standard
// picture" mark.
constexpr QStyle::StandardPixmap kNone = QStyle::SP_CustomBase;

// clang-format off
constexpr IconSource kSources[] = {
    {command::kFileNew, "document-new", QStyle::SP_FileIcon, u'+', 0xff2e7d32},
    {command::kFileOpen, "document-open", QStyle::SP_DialogOpenButton, u'\u25a4', 0xff1565c0},
    {command::kSave, "document-save", QStyle::SP_DialogSaveButton, u'\u25bc', 0xff1565c0},
    {command::kImportButton, "document-import", kNone, u'\u21e9', 0xff6a1b9a},
    {command::kFindDuplicated, "edit-copy", kNone, u'\u29c9', 0xffef6c00},
    {command::kFindBrokenLinks, "network-error", kNone, u'\u2713', 0xffc62828},
    {command::kSettings, "preferences-system", kNone, u'\u2699', 0xff455a64},
    {command::kAbout, "help-about", QStyle::SP_MessageBoxInformation, u'i', 0xff1565c0},
    {command::kNewItem, "list-add", kNone, u'+', 0xff2e7d32},
    {command::kNewChildItem, "format-indent-more", kNone, u'\u21b3', 0xff2e7d32},
    {command::kEdit, "document-edit", kNone, u'\u270e', 0xff455a64},
    {command::kDelete, "edit-delete", QStyle::SP_TrashIcon, u'\u2715', 0xffc62828},
    {command::kMoveUp, "go-up", QStyle::SP_ArrowUp, u'\u2191', 0xff455a64},
    {command::kMoveDown, "go-down", QStyle::SP_ArrowDown, u'\u2193', 0xff455a64},
    {command::kMoveLeft, "go-previous", QStyle::SP_ArrowLeft, u'\u2190', 0xff455a64},
    {command::kMoveRight, "go-next", QStyle::SP_ArrowRight, u'\u2192', 0xff455a64},
    {command::kHot, "starred", kNone, u'\u2605', 0xffef6c00},
    {command::kFontSettings, "preferences-desktop-font", kNone, u'A', 0xff455a64},
    {command::kExpandAll, "view-list-tree", kNone, u'\u229e', 0xff455a64},
    {command::kCollapseAll, "view-list-details", kNone, u'\u229f', 0xff455a64},
    {command::kSearch, "edit-find", kNone, u'\u2315', 0xff455a64},
};
// clang-format on

QIcon drawnSymbol(char16_t symbol, QRgb colour) {
    // The same symbol is painted at three sizes so the icon can offer a sharp pixmap at common
    // toolbar sizes.
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        // A transparent fill leaves only the glyph visible on any toolbar background.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        // The glyph takes three quarters of the square: 12 pixels at 16, 18 at 24, 24 at 32.
        font.setPixelSize(size * 3 / 4);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(colour));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(symbol)));
        // Painting ends before the pixmap is handed to the icon, so the icon gets the finished
        // picture.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// Scans the table for the id and returns from the first match; the later fallbacks are tried only
// when the earlier source gives nothing.
QIcon commandIcon(int id, const QStyle& style) {
    for (const IconSource& source : kSources) {
        if (source.command != id) {
            continue;
        }
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(source.themeName));
        // fromTheme gives a null icon when the current theme lacks the name, as on a bare desktop.
        if (!themed.isNull()) {
            return themed;
        }
        if (source.standard != kNone) {
            return style.standardIcon(source.standard);
        }
        return drawnSymbol(source.symbol, source.colour);
    }
    // Commands outside the table, such as menu-only ones, get a null icon.
    return {};
}

} // namespace mv::shell
