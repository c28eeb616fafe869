#pragma once
// The version window "Self Test": the application's version and a "Check for Updates"
// button, the default button, which opens the update window. One at most is open.

#include <QWidget>

class QLabel;
class QPushButton;

class selfTest final : public QWidget
{
    Q_OBJECT
public:
    selfTest();

    // Applies the window's design.
    void Layout();
    // Builds the three controls, in tab order.
    void CreateControls();
    void CreateControls0();

    QLabel *Label1() const;
    QLabel *Label2() const;
    QPushButton *PushButton1() const;

    // Shows the application's long version.
    void Label2_Open(QLabel *label);
    // Opens the update window (the open one, brought to the front, or a new one).
    void PushButton1_Action(QPushButton *button);

    // A second request for the open window brings it to the front.
    void setVisible(bool visible) override;
};

// The open window, or a new one when none is open.
class selfTest *selfTest();
// The open version window, or nullptr; never makes one.
class selfTest *selfTestIfOpen();
