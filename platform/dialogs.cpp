#include "platform/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace
{
const QChar kEllipsis(0x2026);

// The first n characters of text and "…"; a pair of surrogates is never split.
QString cutTo(const QString &text, qsizetype n)
{
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n) + kEllipsis;
}

// A message box that never grows past the screen: when its texts would make it taller, the
// explanation, then the message, is shortened to what fits, ending in "…", so its buttons
// stay on the screen. Texts are cut to at most a screenful before they reach a label at all,
// since laying out a text costs time and memory in proportion to its whole length.
class ScreenBox final : public QMessageBox
{
public:
    explicit ScreenBox(QWidget *parent) : QMessageBox(parent) {}

    // The start of text that could fill the screen: wrapped into lines of the widest box, it
    // would already take more lines than the screen holds. A line break ends a line early.
    QString screenful(const QString &text) const
    {
        const QRect available = screen()->availableGeometry();
        const QFontMetrics metrics(font());
        // A box is never wider than about 1000 pixels, or than a small screen.
        const qint64 lineWidth = qMin(available.width(), 1024);
        qint64 room = lineWidth * (available.height() / qMax(1, metrics.lineSpacing()) + 1);
        QHash<char16_t, int> advances;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator) {
                room -= lineWidth;
            } else {
                auto advance = advances.find(c.unicode());
                if (advance == advances.end())
                    advance = advances.insert(c.unicode(), qMax(1, metrics.horizontalAdvance(c)));
                room -= *advance;
            }
            if (room < 0)
                return cutTo(text, i);
        }
        return text;
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes and places the box for its texts
        const QRect available = screen()->availableGeometry();
        // The frame and title bar are not known before the window is on the screen.
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        const QSize room(available.width() - 2 * border,
                         available.height() - style()->pixelMetric(QStyle::PM_TitleBarHeight) -
                             2 * border);
        if (width() <= room.width() && height() <= room.height())
            return;
        narrowTo(room.width());
        if (height() > room.height() && !informativeText().isEmpty()) {
            shorten(informativeText(), room.height(), [&](const QString &t) {
                setInformativeText(t);
                narrowTo(room.width());
            });
        }
        if (height() > room.height()) {
            shorten(text(), room.height(), [&](const QString &t) {
                setText(t);
                narrowTo(room.width());
            });
        }
        adjustPosition(parentWidget());
    }

private:
    // On a small screen the box takes the screen's whole width, leaving its frame outside.
    void narrowTo(int most)
    {
        if (width() <= most)
            return;
        layout()->activate();
        setFixedSize(most, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(most)
                                                         : layout()->totalMinimumSize().height());
    }

    // Sets the longest start of full, closed by "…", with which the box is at most room
    // high (just "…" when none is). The box is as high as full needs when this is called.
    template <typename Setter> void shorten(const QString &full, int room, Setter set)
    {
        // Lengths known to fit and known to be too long, and the box's heights with them.
        qsizetype fits = 0;
        qsizetype tooLong = full.size();
        int tooLongHeight = height();
        set(cutTo(full, 0));
        int fitsHeight = height();
        // The height grows about evenly with the length, so a guess from the two heights
        // lands close to the answer and keeps the long texts out of the search; when a guess
        // gains little, the next step halves the range instead.
        bool guess = true;
        while (tooLong - fits > 1) {
            const qsizetype range = tooLong - fits;
            qsizetype probe = fits + range / 2;
            if (guess && tooLongHeight > fitsHeight && room > fitsHeight) {
                probe = fits + qsizetype(double(range) * (room - fitsHeight) /
                                         (tooLongHeight - fitsHeight));
                probe = qBound(fits + 1, probe, tooLong - 1);
            }
            set(cutTo(full, probe));
            if (height() <= room) {
                fits = probe;
                fitsHeight = height();
            } else {
                tooLong = probe;
                tooLongHeight = height();
            }
            guess = 2 * (tooLong - fits) <= range;
        }
        set(cutTo(full, fits));
    }
};

ScreenBox *plainBox(QWidget *parent, const QString &text)
{
    auto *box = new ScreenBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setTextFormat(Qt::PlainText);
    box->setText(box->screenful(text));
    box->setWindowTitle(QApplication::applicationDisplayName());
    return box;
}
} // namespace

QString ShortenedToWidth(const QString &text, int width)
{
    qsizetype end = 0;
    while (end < text.size() && end <= width && text.at(end) != u'\n' && text.at(end) != u'\r' &&
           text.at(end) != QChar::LineSeparator && text.at(end) != QChar::ParagraphSeparator)
        ++end;
    // When something was cut, the line closes with "…", itself shortened further if need be.
    const QString line = end == text.size() ? text : cutTo(text, end);
    return QFontMetrics(QApplication::font("QMessageBox")).elidedText(line, Qt::ElideRight, width);
}

bool Dialogs::OkCancel(QWidget *parent, const QString &text)
{
    QScopedPointer<ScreenBox> box(plainBox(parent, text));
    box->setIcon(QMessageBox::Warning);
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box->exec() == QMessageBox::Ok;
}

void Dialogs::Message(QWidget *parent, const QString &text)
{
    QScopedPointer<ScreenBox> box(plainBox(parent, text));
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

AlertButton Dialogs::Alert(QWidget *parent, const AlertContent &alert)
{
    QScopedPointer<ScreenBox> box(plainBox(parent, alert.message));
    box->setWindowTitle(alert.title);
    box->setInformativeText(box->screenful(alert.explanation));
    // QMessageBox gives the explanation a label of its own that guesses rich text and opens
    // links; setTextFormat does not reach it, so every label of the box is made plain here.
    for (QLabel *label : box->findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    switch (alert.icon) {
    case AlertContent::Icon::Note:
        box->setIcon(QMessageBox::Information);
        break;
    case AlertContent::Icon::Caution:
        box->setIcon(QMessageBox::Warning);
        break;
    case AlertContent::Icon::Stop:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    QPushButton *action = box->addButton(alert.actionCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = alert.cancelCaption.isEmpty()
                              ? nullptr
                              : box->addButton(alert.cancelCaption, QMessageBox::RejectRole);
    QPushButton *alternate =
        alert.alternateCaption.isEmpty()
            ? nullptr
            : box->addButton(alert.alternateCaption, QMessageBox::DestructiveRole);
    box->setDefaultButton(action);
    if (cancel)
        box->setEscapeButton(cancel);
    box->exec();
    QAbstractButton *clicked = box->clickedButton();
    if (clicked && clicked == action)
        return AlertButton::Action;
    if (clicked && alternate && clicked == alternate)
        return AlertButton::Alternate;
    return AlertButton::Cancel;
}

void Dialogs::Beep()
{
    QApplication::beep();
}
