#pragma once
// Message boxes, caution boxes, alerts and beeps, recorded instead of shown.

#include "platform/dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records what the program asks of the dialogs, in order, in events: "message:TEXT",
// "okcancel:TEXT", "alert:MESSAGE" and "beep"; the message boxes' texts in messages too. The
// caution box is answered with Cancel and an alert with answer, unless onAlert answers it
// (a test that shows the program's own alert).
class RecordingDialogs final : public Dialogs
{
public:
    bool OkCancel(QWidget *, const QString &text) override
    {
        events << QStringLiteral("okcancel:") + text;
        return false;
    }
    void Message(QWidget *, const QString &text) override
    {
        events << QStringLiteral("message:") + text;
        messages << text;
        if (onMessage)
            onMessage();
    }
    AlertButton Alert(QWidget *parent, const AlertContent &alert) override
    {
        events << QStringLiteral("alert:") + alert.message;
        alerts << alert;
        alertParents << parent;
        return onAlert ? onAlert(parent, alert) : answer;
    }
    void Beep() override { events << QStringLiteral("beep"); }

    QStringList events;
    QStringList messages;
    QList<AlertContent> alerts;
    QList<QWidget *> alertParents;
    AlertButton answer = AlertButton::Cancel;
    std::function<void()> onMessage;
    std::function<AlertButton(QWidget *, const AlertContent &)> onAlert;
};
