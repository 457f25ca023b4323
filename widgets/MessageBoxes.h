#pragma once

#include <QString>

class QWidget;

namespace mv::widgets {

enum class MessageKind { Information, Warning, Error, Question };

// The program's message boxes: caption "Markvault Lite", on top of every window. Windows get one
// through their constructor, so tests hand in a recorder instead of a box that waits for a click.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the text; for a question, true when the answer is Yes. Otherwise true.
    virtual bool show(MessageKind kind, const QString& text, QWidget* parent);

    void information(const QString& text, QWidget* parent) { show(MessageKind::Information, text, parent); }
    void warning(const QString& text, QWidget* parent) { show(MessageKind::Warning, text, parent); }
    void error(const QString& text, QWidget* parent) { show(MessageKind::Error, text, parent); }
    bool ask(const QString& text, QWidget* parent) { return show(MessageKind::Question, text, parent); }
};

} // namespace mv::widgets
