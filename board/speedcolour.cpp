// The calling speed and the colour scheme.

#include "board/window1.h"

void Window1::Slider1_ValueChanged() {}
void Window1::UpdateFont() {}
