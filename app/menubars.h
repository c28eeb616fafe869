#pragma once
// The program's two menu bars. MenuBar1 is the application's bar and the caller window's;
// MenuBar2 is the help window's. Each is built once, on its first request, and kept to the
// end of the run.

#include "platform/menubar.h"

class MenuBar1 final : public MenuBar
{
    Q_OBJECT
public:
    MenuBar1();
    // Each builds one top-level menu and its items, in the bar's order.
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Print Batch Size
    void Untitled3(); // Font Color
    void Untitled4(); // Sound
    void Untitled5(); // Check for Update
    void Untitled6(); // Help
};

class MenuBar2 final : public MenuBar
{
    Q_OBJECT
public:
    MenuBar2();
    void Untitled0(); // File: the two help-printing items
    void Untitled1(); // Edit, as in MenuBar1
};

// The one bar of each class, built on the first call.
class MenuBar1 *MenuBar1();
class MenuBar2 *MenuBar2();
// Releases both bars (at exit).
void ReleaseMenuBars();
