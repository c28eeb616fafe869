#pragma once

#include <QWidget>

class selfTest final : public QWidget
{
    Q_OBJECT
public:
    selfTest();
};

// The open window, or a new one when none is open.
class selfTest *selfTest();
// The open version window, or nullptr; never makes one.
class selfTest *selfTestIfOpen();
