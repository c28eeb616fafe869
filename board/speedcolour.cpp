// The calling speed and the colour scheme.

#include "board/window1.h"

#include "app/module1.h"
#include "platform/controls.h"
#include "platform/text.h"

#include <QLabel>
#include <QSlider>
#include <QTimer>

#include <cmath>

namespace
{
// A Double to an Int32 by rounding to the nearest whole number (halves away from zero), so
// the label shows the period to the nearest tenth of a second.
qint32 toInt32(double value)
{
    return ToInt32(std::round(value));
}
} // namespace

void Window1::Slider1_ValueChanged()
{
    const qint32 v = Slider1()->value();
    Timer1()->setInterval(31000 - v);
    const qint32 d = toInt32((double(v) - 1000) / 10);
    const qint32 e = toInt32(double(d) / 10 + 50);
    const double seconds = 35 - double(e) / 10;
    Speed()->setText(Str(seconds) + QStringLiteral(" Sec"));
    Speed()->repaint();
}

void Window1::UpdateFont()
{
    static const struct {
        const char *name;
        QColor colour;
    } schemes[] = {
        {"Blue", QColor(0, 0, 255)},     {"Green", QColor(8, 152, 1)},
        {"Red", QColor(255, 0, 0)},      {"Orange", QColor(255, 150, 0)},
        {"Purple", QColor(242, 0, 255)}, {"Black", QColor(0, 0, 0)},
    };
    for (const auto &scheme : schemes) {
        if (SameText(Module1::FontColor, QString::fromLatin1(scheme.name))) {
            Module1::C = scheme.colour;
            break;
        }
    }
    SetTextColor(Speed(), Module1::C);
    SetTextColor(ThisCall(), Module1::C);
    SetTextColor(NoBalls(), Module1::C);
    repaint();
}
