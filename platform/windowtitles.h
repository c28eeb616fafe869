#pragma once
// Window titles as the window system shows them.

// From now on, a window whose title is empty shows no title. Qt's X11 platform would show
// the application's name in its place. Call once the QGuiApplication exists; later calls do
// nothing more.
void ShowEmptyTitlesAsNone();
