#include "app/app.h"

bool App::FilePrintHelpUSLetter_Action()
{
    return true;
}

bool App::FilePrintHelpA4_Action()
{
    return true;
}
