// The settings file: five lines kept between runs.

#include "board/window1.h"

void Window1::savePlist() {}

void Window1::getPlist() {}
