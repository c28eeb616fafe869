#pragma once
// A filled rectangle with a border: the top and left edges in one colour, the bottom and
// right edges in another.

#include <QColor>
#include <QWidget>

class Rectangle final : public QWidget
{
    Q_OBJECT
public:
    explicit Rectangle(QWidget *parent = nullptr);

    QColor FillColor() const { return fill_; }
    void SetFillColor(const QColor &colour);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    void SetTopLeftColor(const QColor &colour);
    void SetBottomRightColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill_ = Qt::white;
    QColor topLeft_ = Qt::black;
    QColor bottomRight_ = Qt::black;
    int borderWidth_ = 1;
};
