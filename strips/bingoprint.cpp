#include "app/app.h"

void App::BingoPrint() {}
