#pragma once
// The program's road from process start to the event loop and back to exit.

// Creates the shared data, the application object and its menu bar, binds the menu
// commands, runs the event loop (whose first event shows the caller window), releases the
// shared data and stops speech. Then ends the process with the event loop's exit status,
// without the libraries' exit-time tear-down: it never returns.
[[noreturn]] void RunQuorvel(int argc, char **argv);

// Ends the process with status once its own shut-down is done, without the libraries'
// exit-time tear-down, which can abort a process in which flite has spoken.
[[noreturn]] void EndProcess(int status);

// Names the application, ties its windows to its desktop entry, gives every window Quorvel's
// icon and has every window show exactly its own title, an empty one as none: what start-up
// sets on the QApplication before any window exists.
void SetUpApplication();

class App;
// Gives app MenuBar1 as its menu bar, registers it as the application object and binds the
// menu commands: the part of start-up between making the object and the event loop.
void NewAppInstance(class App &app);
