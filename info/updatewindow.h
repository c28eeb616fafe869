#pragma once

#include <QWidget>

class updateWindow final : public QWidget
{
    Q_OBJECT
public:
    updateWindow();
};

// The open window, or a new one when none is open.
class updateWindow *updateWindow();
// The open update window, or nullptr; never makes one.
class updateWindow *updateWindowIfOpen();
