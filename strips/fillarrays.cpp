#include "app/app.h"

void App::FillArrays() {}
