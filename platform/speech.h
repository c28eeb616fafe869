#pragma once
// Speaking a text through the system's speech synthesiser, without waiting for it.

#include "platform/seam.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextToSpeech>

class Speech
{
public:
    // Speaks with the system's default engine, and with the other installed engines in turn
    // when it fails.
    Speech();
    // Tries exactly these engines, in this order.
    explicit Speech(const QStringList &engines);
    virtual ~Speech();
    Speech(const Speech &) = delete;
    Speech &operator=(const Speech &) = delete;

    // Starts speaking text and returns at once. Never fails: without a working engine
    // nothing is heard.
    virtual void Speak(const QString &text);

private:
    void open();
    bool adopt(QTextToSpeech *candidate);
    void stateChanged(QTextToSpeech::State state);

    QStringList engines_;
    bool listed_ = false; // engines_ is known: given, or the default engine has been asked
    qsizetype next_ = 0;  // the engine in engines_ to try when the current one fails
    // Owned here, or by the application object when that goes first.
    QPointer<QTextToSpeech> engine_;
    QPointer<QTextToSpeech> failed_; // dropped, and deleted before the next one opens
    QString unfinished_;             // said to engine_ and not yet spoken to the end
    QObject context_; // for work put off to the event loop, which must not outlive this
};

inline Speech &speech()
{
    return Seam<Speech>::get();
}
