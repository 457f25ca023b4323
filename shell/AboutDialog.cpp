/*
 * Builds one dialog in two shapes: a frameless, non-activating splash that closes itself on a
 * timer, or an About box with an OK button. Both share one panel with the icon, name, version,
 * usage hints and slogan, and its texts are refilled whenever the context's texts change. However
 * the dialog finishes, postStart tells the receiver which shape it was.
 */
#include "shell/AboutDialog.h"

#include "foundation/AppContext.h"
#include "foundation/AppMessage.h"
#include "options/HotKeyMatch.h"
#include "widgets/ProgramIcon.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mv::shell {
namespace {

constexpr int kIconSize = 64;
constexpr double kNameScale = 1.6;

// Uses the application's window icon when one is set, else a drawn ribbon; either is rendered for
// the widget's pixel ratio so it stays sharp on scaled screens.
QPixmap programIcon(const QWidget& widget) {
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        return icon.pixmap(QSize(kIconSize, kIconSize), widget.devicePixelRatioF());
    }
    return widgets::bookmarkRibbon(kIconSize, widgets::kRestingBlue, widget.devicePixelRatioF());
}

} // namespace

AboutDialog::AboutDialog(foundation::AppContext& context, Mode mode, QObject* postStartReceiver, QWidget* parent)
    : QDialog(parent), context_(context), mode_(mode), postStartReceiver_(postStartReceiver), ways_(new QLabel(this)),
      slogan_(new QLabel(this)) {
    const bool splash = mode_ == Mode::Splash;
    setWindowTitle(QStringLiteral("Markvault Bookmark Manager"));

    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon(*this));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* name = new QLabel(QStringLiteral("Markvault Lite"), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * kNameScale);
    name->setFont(nameFont);
    auto* version = new QLabel(QStringLiteral(MARKVAULT_VERSION), this);
    version->setObjectName(QStringLiteral("version"));
    // The placeholder role draws the version in the palette's dimmed text colour.
    version->setForegroundRole(QPalette::PlaceholderText);
    ways_->setObjectName(QStringLiteral("ways"));
    slogan_->setObjectName(QStringLiteral("slogan"));
    QFont sloganFont = slogan_->font();
    sloganFont.setBold(true);
    slogan_->setFont(sloganFont);
    slogan_->setForegroundRole(QPalette::Link);

    auto* titleLines = new QVBoxLayout;
    titleLines->setSpacing(2);
    titleLines->addStretch();
    titleLines->addWidget(name);
    titleLines->addWidget(version);
    titleLines->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(icon);
    top->addLayout(titleLines, 1);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    // A frameless splash needs an edge of its own to stand out from what lies behind it.
    auto* panel = new QFrame(this);
    panel->setFrameShape(splash ? QFrame::StyledPanel : QFrame::NoFrame);
    panel->setFrameShadow(QFrame::Raised);
    auto* content = new QVBoxLayout(panel);
    content->setContentsMargins(20, 18, 20, 18);
    content->setSpacing(10);
    content->addLayout(top);
    content->addWidget(rule);
    content->addWidget(ways_);
    content->addWidget(slogan_);

    auto* layout = new QVBoxLayout(this);
    // The splash has no margins, so its panel frame is the window edge; the About box keeps a thin
    // border with 12 pixels under its OK button.
    layout->setContentsMargins(splash ? 0 : 4, splash ? 0 : 4, splash ? 0 : 4, splash ? 0 : 12);
    layout->addWidget(panel);

    if (splash) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // The splash deletes itself once the timer closes it, so whoever showed it need not keep
        // it.
        setAttribute(Qt::WA_DeleteOnClose);
        // The splash greets; it must not take the keyboard from the program the user is in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        splashTimer_ = new QTimer(this);
        splashTimer_->setSingleShot(true);
        splashTimer_->setInterval(kSplashMs);
        // close() ends the dialog with finished, which reaches postStart just as the OK button
        // does.
        connect(splashTimer_, &QTimer::timeout, this, &AboutDialog::close);
    } else {
        buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        buttons_->setCenterButtons(true);
        layout->addWidget(buttons_);
        connect(buttons_, &QDialogButtonBox::accepted, this, &AboutDialog::accept);
    }
    // A fixed size follows the layout's size hint, so retranslated texts of other lengths resize
    // the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(this, &QDialog::finished, this, &AboutDialog::postStart);
    connect(&context_, &foundation::AppContext::textsChanged, this, &AboutDialog::retranslate);
    // Called once here so the labels have text before the first show.
    retranslate();
}

void AboutDialog::setSplashDuration(std::chrono::milliseconds duration) {
    // Only a splash has a timer; on an About box this does nothing.
    if (splashTimer_ != nullptr) {
        splashTimer_->setInterval(duration);
    }
}

void AboutDialog::retranslate() {
    const foundation::SetBlock& set = context_.set();
    // Three lines: the grab hot key's name, then the double-click and drag hints in the current
    // language.
    ways_->setText(QStringLiteral("%1\n%2\n%3")
                       .arg(options::hotKeyName(options::grabHotKey(set)),
                            context_.text(foundation::Text::PanelDoubleClickFloat),
                            context_.text(foundation::Text::PanelDragLink)));
    slogan_->setText(context_.text(foundation::Text::PanelSlogan));
    if (buttons_ != nullptr) {
        buttons_->button(QDialogButtonBox::Ok)->setText(context_.text(foundation::Text::PanelOk));
    }
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the splash is centred and timed; the About box is left to QDialog's own placement.
    if (splashTimer_ == nullptr) {
        return;
    }
    widgets::centreOnScreen(*this);
    // A second show, after a hide for instance, keeps the running countdown instead of restarting
    // it.
    if (!splashTimer_->isActive()) {
        splashTimer_->start();
    }
}

void AboutDialog::postStart() {
    if (postStartReceiver_ != nullptr) {
        // postStartReceiver_ is a QPointer, so a receiver destroyed meanwhile reads as null and
        // nothing is posted.
        foundation::postAppMessage(postStartReceiver_, foundation::WM_POST_START, mode_ == Mode::Splash ? 1 : 0);
    }
}

} // namespace mv::shell
