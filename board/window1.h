#pragma once
// The caller window: the flash board of 90 numbers and the game.

#include <QMainWindow>

class Window1 final : public QMainWindow
{
    Q_OBJECT
public:
    Window1();

    // Recolours the displays from FontColor.
    void UpdateFont();
    // Writes the settings file from the current values.
    void savePlist();

protected:
    void closeEvent(QCloseEvent *event) override;
};

// The open caller window, or a new one when none is open.
class Window1 *Window1();
// The open caller window, or nullptr; never makes one.
class Window1 *Window1IfOpen();
