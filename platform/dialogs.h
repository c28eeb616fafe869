#pragma once
// Message boxes, alerts and the beep. Every text is shown as plain text, so text that came
// from outside the program can never act as markup, and a box never grows past the screen:
// a text too long for it is shortened, ending in "…".

#include "platform/seam.h"

#include <QString>

class QWidget;

// A three-button alert: a title, a message in bold, an explanation below it.
struct AlertContent {
    enum class Icon { Note, Caution, Stop };
    QString title;
    QString message;
    QString explanation;
    Icon icon = Icon::Note;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption;    // empty: no Cancel button
    QString alternateCaption; // empty: no alternate button
};

enum class AlertButton { Action, Cancel, Alternate };

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A modal caution box with OK and Cancel, Cancel the default; true when the user chose OK.
    virtual bool OkCancel(QWidget *parent, const QString &text);
    // A modal box with one OK button.
    virtual void Message(QWidget *parent, const QString &text);
    // A modal alert; returns the button pressed (Escape counts as Cancel).
    virtual AlertButton Alert(QWidget *parent, const AlertContent &alert);
    // The system's alert sound.
    virtual void Beep();
};

// The start of text that fits on one line of width pixels in an alert's font, closed by "…"
// when anything was cut (a line break and all after it included). Cheap for any length.
QString ShortenedToWidth(const QString &text, int width);

inline Dialogs &dialogs()
{
    return Seam<Dialogs>::get();
}
