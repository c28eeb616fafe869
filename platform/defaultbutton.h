#pragma once
// The default button of a window that is not a dialog: drawn as the default, and pressed
// by Return or Enter while it is enabled and visible. (Qt gives this only to QDialog.)

class QPushButton;

// Makes button the default of its window, or stops it being the default. Any other
// button of the window stops being the default when one is made the default.
void SetDefaultButton(QPushButton *button, bool isDefault);
