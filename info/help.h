#pragma once

#include <QWidget>

class Help final : public QWidget
{
    Q_OBJECT
public:
    Help();
};

// The open window, or a new one when none is open.
class Help *Help();
