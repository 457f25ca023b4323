#pragma once

#include <QLineEdit>

class QAction;

namespace mv::widgets {

// A site password: masked unless the user asks to see it with the eye at its end, so that
// opening a bookmark's sheet in front of others does not show the secret.
class PasswordField : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordField(QWidget* parent = nullptr);

    bool isRevealed() const;
    void setRevealed(bool revealed);
    // Empties the field, writing over the buffer that held the text and dropping the undo steps,
    // so that the typed characters do not stay behind; the field is masked again. A copy taken
    // earlier with text() keeps its characters (and the buffer, while it shares it): copy what is
    // needed before and wipe that copy after use.
    void wipe();

private:
    QAction* reveal_;
};

} // namespace mv::widgets
