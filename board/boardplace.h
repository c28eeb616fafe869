#pragma once
// A place of the flash board. The board's rows overlap: the lower part of each place lies
// under the place below it, which is stacked over it. So a place centres its text in the
// upper part that stays in sight, by the ink of the font's digits; centring the font's whole
// line (ascent and descent) in the place, as a plain label does, puts the digits' feet under
// the row below with many fonts.

#include <QLabel>

class BoardPlace final : public QLabel
{
    Q_OBJECT
public:
    // Of the place's design height, the upper shownHeight stay in sight; both scale with the
    // place's current height. The last row lays out its text the same way, so that all rows
    // stand at the same pitch.
    BoardPlace(QWidget *parent, int designHeight, int shownHeight);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The part of the place its text is centred in, at its current size.
    QRect TextArea() const;

    int designHeight_;
    int shownHeight_;
};
