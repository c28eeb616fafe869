#include "platform/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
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
// stay on the screen. Texts are cut to about a screenful of characters before they reach a
// label at all, since laying out a text costs time in proportion to its whole length.
class ScreenBox final : public QMessageBox
{
public:
    explicit ScreenBox(QWidget *parent) : QMessageBox(parent) {}

    // At most a screenful of text: no screen shows more characters than this at once.
    QString screenful(const QString &text) const
    {
        const QRect available = screen()->availableGeometry();
        const QFontMetrics metrics(font());
        // The box is never wider than about 1000 pixels on a large screen; narrow letters fit
        // about three to an average one.
        const qsizetype perLine =
            3 * qMin(available.width(), 1024) / qMax(1, metrics.averageCharWidth());
        const qsizetype lines = available.height() / qMax(1, metrics.lineSpacing());
        const qsizetype most = qMax<qsizetype>(1, perLine * lines);
        return text.size() > most ? cutTo(text, most) : text;
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes the box to its texts
        const QRect available = screen()->availableGeometry();
        // The frame and title bar are not known before the window is on the screen.
        const int room = available.height() - style()->pixelMetric(QStyle::PM_TitleBarHeight) -
                         2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        if (height() <= room)
            return;
        if (!informativeText().isEmpty())
            shorten(informativeText(), room, [this](const QString &t) { setInformativeText(t); });
        if (height() > room)
            shorten(text(), room, [this](const QString &t) { setText(t); });
        adjustPosition(parentWidget());
    }

private:
    // Sets the longest start of full, closed by "…", with which the box is at most room
    // high (just "…" when none is), by halving the range of lengths.
    template <typename Setter> void shorten(const QString &full, int room, Setter set)
    {
        qsizetype fits = 0;
        qsizetype tooLong = full.size();
        while (tooLong - fits > 1) {
            const qsizetype middle = fits + (tooLong - fits) / 2;
            set(cutTo(full, middle));
            if (height() <= room)
                fits = middle;
            else
                tooLong = middle;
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
