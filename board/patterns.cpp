// The winning-pattern picture: a miniature ticket of three lines.

#include "board/window1.h"

void Window1::PopupMenu1_Change() {}
void Window1::PatternTimer_Action() {}
