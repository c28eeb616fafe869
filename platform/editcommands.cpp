/*
 * Carries out an edit command on the focused widget, a combo box's line edit standing in for the
 * combo; one template serves line edits and rich and plain text edits, whose calls share names.
 */
#include "platform/editcommands.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <type_traits>

namespace
{
template <class Edit> void runOn(Edit *edit, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo:
        edit->undo();
        break;
    case EditCommand::Cut:
        edit->cut();
        break;
    case EditCommand::Copy:
        edit->copy();
        break;
    case EditCommand::Paste:
        edit->paste();
        break;
    case EditCommand::Clear:
        // A line edit's del() deletes the selection, or the character after the cursor when there
        // is none; the text edits have no such call, so their selection is removed through the
        // cursor, and only when they are not read-only.
        if constexpr (std::is_same_v<Edit, QLineEdit>)
            edit->del();
        else if (!edit->isReadOnly())
            edit->textCursor().removeSelectedText();
        break;
    case EditCommand::SelectAll:
        edit->selectAll();
        break;
    }
}
} // namespace

void RunEditCommand(EditCommand command)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        runOn(line, command);
    else if (auto *text = qobject_cast<QTextEdit *>(focus))
        runOn(text, command);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        runOn(plain, command);
}
