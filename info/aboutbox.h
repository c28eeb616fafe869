#pragma once

#include <QWidget>

class AboutBox final : public QWidget
{
    Q_OBJECT
public:
    AboutBox();
};

// The open window, or a new one when none is open.
class AboutBox *AboutBox();
