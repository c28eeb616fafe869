#pragma once
// The standard edit commands, carried out on the text widget that has the keyboard focus.

enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };

// Does nothing when the focused widget is not an editable or selectable text.
void RunEditCommand(EditCommand command);
