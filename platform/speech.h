#pragma once
// Speaking a text through the system's speech synthesiser, without waiting for it.

#include "platform/seam.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QThread;
class SpeechWorker;

// The engines live in a thread of their own, so that a sound server that is slow or never
// answers can hold up speech but never the caller: making an engine connects to the sound
// server and waits for it.
class Speech
{
public:
    // Speaks with the system's default engine, and with the other installed engines in turn
    // when it fails.
    Speech();
    // Tries exactly these engines, in this order.
    explicit Speech(const QStringList &engines);
    // Lets the call under way end, waiting a few seconds at most; an engine still held up by
    // its sound server after that is left running.
    virtual ~Speech();
    Speech(const Speech &) = delete;
    Speech &operator=(const Speech &) = delete;

    // Starts speaking text and returns at once. Never fails: without a working engine
    // nothing is heard, and one warning says so. While a call is being spoken, the newest
    // of the texts given meanwhile is spoken after it; the others are dropped.
    virtual void Speak(const QString &text);

private:
    void start();
    void stop();
    static void stopAll(); // as the application object goes

    QStringList engines_;
    bool listed_ = false; // engines_ is the whole order, not just what follows the default
    QThread *thread_ = nullptr;
    SpeechWorker *worker_ = nullptr; // lives in thread_
};

inline Speech &speech()
{
    return Seam<Speech>::get();
}
