#include "panel/TreeItemDelegate.h"

#include "panel/BookmarkTreeModel.h"
#include "store/BookmarkTree.h"
#include "widgets/IconList.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mv::panel {

using store::BookmarkItem;

namespace {

constexpr int kIconSize = 16;
constexpr int kEmblemSize = 9;
constexpr int kIconLeft = 2;
constexpr int kLabelGap = 3;
constexpr int kTextPadding = 3;
constexpr int kMinimumEditorWidth = 120;

// While a title is edited in place, Enter, Esc, Delete and every Ctrl key belong to the edit box,
// not to the shortcuts of the window around it.
class RenameKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool ownKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                key->key() == Qt::Key_Escape || key->key() == Qt::Key_Delete;
            if (ownKey || key->modifiers().testFlag(Qt::ControlModifier)) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Whole pixels that surely hold the text: glyph advances are fractional, and a width rounded down
// would make the text elide itself.
int textWidth(const QFontMetrics& metrics, const QString& text) {
    return metrics.horizontalAdvance(text) + 1;
}

// A marked row in a tree without the keyboard focus is shown, but quieter.
QColor unfocusedHighlight(const QPalette& palette) {
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    constexpr float kShare = 0.3F;
    return QColor::fromRgbF(highlight.redF() * kShare + base.redF() * (1 - kShare),
                            highlight.greenF() * kShare + base.greenF() * (1 - kShare),
                            highlight.blueF() * kShare + base.blueF() * (1 - kShare));
}

} // namespace

QRect hotEmblemRect(const QRect& icon) {
    return {icon.right() + 1 - kEmblemSize, icon.bottom() + 1 - kEmblemSize, kEmblemSize, kEmblemSize};
}

// A gold star with a dark rim on the icon's lower right corner: its own colours, so that it reads on
// every skin's background, light or dark.
void paintHotEmblem(QPainter& painter, const QRect& icon) {
    const QRectF box = hotEmblemRect(icon);
    const QPointF centre = box.center();
    const double outer = box.width() / 2.0;
    const double inner = outer * 0.45;
    QPolygonF star;
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        star << QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kHotEmblemRim, 1.0));
    painter.setBrush(kHotEmblemFill);
    painter.drawPolygon(star);
    painter.restore();
}

TreeItemDelegate::TreeItemDelegate(const store::BookmarkTree& tree, const BookmarkTreeModel& model,
                                   const widgets::IconList& icons, QObject* parent)
    : QStyledItemDelegate(parent), tree_(tree), model_(model), icons_(icons) {}

TreeItemDelegate::Layout TreeItemDelegate::layout(const QRect& itemRect, const QFontMetrics& metrics,
                                                  const QString& text) {
    Layout layout;
    layout.icon =
        QRect(itemRect.left() + kIconLeft, itemRect.top() + (itemRect.height() - kIconSize) / 2, kIconSize, kIconSize);
    const int labelLeft = layout.icon.right() + 1 + kLabelGap;
    const int width = std::min(textWidth(metrics, text) + 2 * kTextPadding, itemRect.right() + 1 - labelLeft);
    layout.label = QRect(labelLeft, itemRect.top(), std::max(0, width), itemRect.height());
    return layout;
}

int TreeItemDelegate::rowHeight(const QFontMetrics& metrics) {
    return std::max(kIconSize + 2, metrics.height() + 2);
}

void TreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const BookmarkItem* item = model_.itemAt(index);
    if (item == nullptr || item->isRoot()) {
        return;
    }
    const QString text = item->title();
    const Layout parts = layout(option.rect, option.fontMetrics, text);
    const bool viewFocused = option.widget != nullptr && option.widget->hasFocus();
    const bool dropTarget = item == dropHighlight_;
    const bool highlighted = item->isMarked() || dropTarget;
    const bool strong = highlighted && (viewFocused || dropTarget);

    painter->save();
    icons_.icon(item->image()).paint(painter, parts.icon);
    if (item->record() != nullptr && item->record()->hot == 1) {
        paintHotEmblem(*painter, parts.icon);
    }
    if (highlighted) {
        painter->fillRect(parts.label, strong ? option.palette.color(QPalette::Active, QPalette::Highlight)
                                              : unfocusedHighlight(option.palette));
    }
    QFont font = option.font;
    // Hot tracking: the label under the pointer reads like a link. On a marked label's fill the
    // link colour need not read (a dark skin's quiet fill is as dark as the link), so there the
    // underline alone shows the pointer and the text keeps the colour made for that fill.
    const bool hot = option.state.testFlag(QStyle::State_MouseOver);
    font.setUnderline(hot);
    painter->setFont(font);
    painter->setPen(strong                ? option.palette.color(QPalette::Active, QPalette::HighlightedText)
                    : hot && !highlighted ? option.palette.color(QPalette::Active, QPalette::Link)
                                          : option.palette.color(QPalette::Active, QPalette::Text));
    const QRect textRect = parts.label.adjusted(kTextPadding, 0, -kTextPadding, 0);
    // Only a title that runs past the row's end is cut short.
    const bool cut = textWidth(option.fontMetrics, text) > textRect.width();
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      cut ? option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()) : text);
    if (item == tree_.currentItem() && viewFocused) {
        QPen dotted(option.palette.color(QPalette::Active, strong ? QPalette::HighlightedText : QPalette::Text));
        dotted.setStyle(Qt::DotLine);
        painter->setPen(dotted);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(parts.label.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const BookmarkItem* item = model_.itemAt(index);
    const QString text = item != nullptr ? item->title() : QString();
    const int width = kIconLeft + kIconSize + kLabelGap + textWidth(option.fontMetrics, text) + 2 * kTextPadding;
    return {width, rowHeight(option.fontMetrics)};
}

QWidget* TreeItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    editor->setMaxLength(store::kMaxTextLength);
    editor->installEventFilter(new RenameKeys(editor));
    return editor;
}

void TreeItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(model_.itemAt(index)->title());
    line->selectAll();
}

void TreeItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    BookmarkItem* item = model_.itemAt(index);
    if (renameHook_ && item != nullptr && !item->isRoot()) {
        renameHook_(item, static_cast<QLineEdit*>(editor)->text());
    }
}

void TreeItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    const QString text = model_.itemAt(index)->title();
    QRect area = layout(option.rect, option.fontMetrics, text).label;
    const int wanted = std::max(area.width() + 2 * kTextPadding, kMinimumEditorWidth);
    area.setWidth(std::min(wanted, option.rect.right() + 1 - area.left()));
    editor->setGeometry(area);
}

} // namespace mv::panel
