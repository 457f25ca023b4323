#pragma once

#include "store/BookmarkRecord.h"
#include "widgets/PropertyPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::store {
struct RecordEdit;
}

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::widgets {
class PasswordField;
} // namespace mv::widgets

namespace mv::panel {

// The "General" page of the bookmark sheet: title, address, browser, login name, password and
// comments.
class CPageDetails : public widgets::PropertyPage {
    Q_OBJECT
public:
    CPageDetails(const store::BookmarkRecord& record, const foundation::AppContext& context,
                 const widgets::IconList& icons, QWidget* parent = nullptr);

    // Writes the page's values, cut to what the record holds; nothing is refused.
    void apply(store::RecordEdit& edit) const;

    QLineEdit* titleEdit() const { return title_; }
    QLineEdit* addressEdit() const { return address_; }
    QComboBox* browserBox() const { return browser_; }
    QLineEdit* loginEdit() const { return login_; }
    widgets::PasswordField* passwordEdit() const { return password_; }
    QPlainTextEdit* commentsEdit() const { return comments_; }

protected:
    void open() override;

private:
    void fillBrowsers();
    void retranslate();

    const store::BookmarkRecord record_;
    const foundation::AppContext& context_;
    const widgets::IconList& icons_;
    QLineEdit* title_;
    QLineEdit* address_;
    QComboBox* browser_;
    QLineEdit* login_;
    widgets::PasswordField* password_;
    QPlainTextEdit* comments_;
    QLabel* titleLabel_;
    QLabel* addressLabel_;
    QLabel* browserLabel_;
    QLabel* loginLabel_;
    QLabel* passwordLabel_;
    QLabel* commentsLabel_;
};

} // namespace mv::panel
