// The game: a new game, start, pause and continue, clear, and the call of one number.

#include "board/window1.h"

void Window1::Initialize() {}
void Window1::FillBoard() {}
void Window1::GetNumber() {}
void Window1::StartGame_Action() {}
void Window1::PauseContinue_Action() {}
void Window1::ClearGame_Action() {}
void Window1::Timer1_Action() {}
