/*
 * Builds the property dialog around a copy of the database header: the author and description
 * edits start from the header's slot texts and are written back into the copy on OK, and the
 * password button opens a SetPasswordDialog on that same copy. The heading shows the path and the
 * item count, every visible text follows language changes through retranslate(), and F3 reveals
 * the running program's own path below the buttons.
 */
#include "shell/DatabasePropertyDialog.h"

#include "foundation/AppContext.h"
#include "shell/SetPasswordDialog.h"
#include "store/BookmarkDocument.h"
#include "store/BookmarkRecord.h"
#include "widgets/MessageBoxes.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace mv::shell {
namespace {

// The side of the drive icon beside the heading, in pixels.
constexpr int kIconSize = 32;

// The path and the program path can be long and have no spaces to break at.
QLabel* pathLabel(const QString& text, QWidget* parent) {
    // Word wrap lets a long path span several lines, and mouse selection lets the user copy it.
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Only header_ and itemCount_ carry data; every widget is created in the initialiser list and laid
// out here.
DatabasePropertyDialog::DatabasePropertyDialog(foundation::AppContext& context, widgets::MessageBoxes& messages,
                                               const store::DatabaseHeader& header, int itemCount, const QString& path,
                                               QWidget* parent)
    : QDialog(parent), context_(context), messages_(messages), header_(header), itemCount_(itemCount),
      linkCount_(new QLabel(this)), authorLabel_(new QLabel(this)), descriptionLabel_(new QLabel(this)),
      author_(new QLineEdit(store::slotText(header.author), this)),
      description_(new QLineEdit(store::slotText(header.description), this)), passwordButton_(new QPushButton(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      programPath_(pathLabel(QCoreApplication::applicationFilePath(), this)) {
    author_->setObjectName(QStringLiteral("author"));
    description_->setObjectName(QStringLiteral("description"));
    passwordButton_->setObjectName(QStringLiteral("setPassword"));
    programPath_->setObjectName(QStringLiteral("programPath"));
    // The edits refuse input beyond the header's slot lengths, so what is typed always fits the
    // header.
    author_->setMaxLength(store::kMaxAuthorLength);
    description_->setMaxLength(store::kMaxDescriptionLength);
    author_->setMinimumWidth(280);
    // The buddies let a label's mnemonic move the focus to its edit.
    authorLabel_->setBuddy(author_);
    descriptionLabel_->setBuddy(description_);
    // Enter in an edit means OK, not a new password.
    passwordButton_->setAutoDefault(false);
    // ResetRole places the button with OK and Cancel without making it accept or reject the
    // dialog.
    buttons_->addButton(passwordButton_, QDialogButtonBox::ResetRole);
    // The program path is drawn in the placeholder colour and stays hidden until F3 is pressed.
    programPath_->setForegroundRole(QPalette::PlaceholderText);
    programPath_->hide();

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* heading = pathLabel(path, this);
    heading->setObjectName(QStringLiteral("heading"));
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(8);
    auto* headingLines = new QVBoxLayout;
    headingLines->addWidget(heading);
    headingLines->addWidget(linkCount_);
    top->addLayout(headingLines, 1);

    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    fields->addRow(authorLabel_, author_);
    fields->addRow(descriptionLabel_, description_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(buttons_);
    layout->addWidget(programPath_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &DatabasePropertyDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &DatabasePropertyDialog::reject);
    connect(passwordButton_, &QPushButton::clicked, this, &DatabasePropertyDialog::setPassword);
    // Language changes made while the dialog is open retranslate it at once.
    connect(&context_, &foundation::AppContext::textsChanged, this, &DatabasePropertyDialog::retranslate);
    retranslate();
}

void DatabasePropertyDialog::retranslate() {
    setWindowTitle(context_.text(foundation::Text::PanelDatabaseProperty));
    // With 42 items, the line reads the PanelLinkCounts text, then " :  ", then 42.
    linkCount_->setText(
        QStringLiteral("%1 :  %2").arg(context_.text(foundation::Text::PanelLinkCounts)).arg(itemCount_));
    authorLabel_->setText(context_.text(foundation::Text::PanelAuthor));
    descriptionLabel_->setText(context_.text(foundation::Text::PanelDescription));
    passwordButton_->setText(context_.text(foundation::Text::PanelSetPasswordButton));
    buttons_->button(QDialogButtonBox::Ok)->setText(context_.text(foundation::Text::PanelOk));
    buttons_->button(QDialogButtonBox::Cancel)->setText(context_.text(foundation::Text::PanelCancel));
}

// The password dialog runs modally on the header copy; its result is not checked here.
void DatabasePropertyDialog::setPassword() {
    SetPasswordDialog dialog(context_, messages_, header_, this);
    dialog.exec();
}

void DatabasePropertyDialog::showProgramPath() {
    programPath_->show();
}

void DatabasePropertyDialog::accept() {
    // Cut to the slot length again before storing, so the slot never receives more than it holds,
    // whatever the edit contains.
    store::setSlotText(header_.author, QStringView(author_->text()).left(store::kMaxAuthorLength));
    store::setSlotText(header_.description, QStringView(description_->text()).left(store::kMaxDescriptionLength));
    // The base accept comes last, so header() is already complete when the caller sees the dialog
    // accepted.
    QDialog::accept();
}

void DatabasePropertyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring after the base showEvent places the dialog by its final size.
    widgets::centreOnScreen(*this);
}

void DatabasePropertyDialog::keyPressEvent(QKeyEvent* event) {
    // F3 tells where the running program lives, for a user who keeps several copies.
    if (event->key() == Qt::Key_F3) {
        showProgramPath();
        return;
    }
    // Every other key keeps the dialog's default handling, Enter and Escape included.
    QDialog::keyPressEvent(event);
}

} // namespace mv::shell
