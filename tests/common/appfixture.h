#pragma once
// Sets up what start-up sets up before the event loop: the shared arrays, the application
// object with MenuBar1 and its bound menu commands. Idempotent within one test program.

#include "app/app.h"
#include "app/module1.h"
#include "app/startup.h"

inline class App *StartTestApp()
{
    static class App *app = nullptr;
    if (!app) {
        Module1::CreateArrays();
        app = new class App();
        NewAppInstance(*app);
    }
    return app;
}
