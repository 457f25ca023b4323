#pragma once

#include <QLineEdit>

class QAction;

namespace mv::panel {

// A site password: masked unless the user asks to see it with the eye at its end, so that
// opening a bookmark's sheet in front of others does not show the secret.
class PasswordField : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordField(QWidget* parent = nullptr);

    bool isRevealed() const;
    void setRevealed(bool revealed);

private:
    QAction* reveal_;
};

} // namespace mv::panel
