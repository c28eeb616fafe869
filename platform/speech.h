#pragma once
// Speaking a text through the system's speech synthesiser, without waiting for it.

#include "platform/seam.h"

#include <QString>
#include <QStringList>

#include <chrono>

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
    // Stops speech, waiting until no engine is busy any more, for a minute at most. A sound
    // server that never answers holds that up for about half a minute.
    virtual ~Speech();
    Speech(const Speech &) = delete;
    Speech &operator=(const Speech &) = delete;

    // Starts speaking text and returns at once. Never fails: without a working engine
    // nothing is heard, and one warning says so. While a call is being spoken, the newest
    // of the texts given meanwhile is spoken after it; the others are dropped.
    virtual void Speak(const QString &text);

    // Stops speech as the program quits, while the application object still exists. An
    // engine speaking through speech-dispatcher goes at once, its call cancelled, as soon as
    // its daemon answers; one that speaks inside this process (flite) may end its call under
    // way first, for about as long as a call takes. False when an engine is still busy inside
    // its library after that; it is left running, and the process must then end before the
    // application object goes, which the engine would meet on its way back. Nothing is spoken
    // after this.
    bool Stop();

private:
    void start();
    bool stop(std::chrono::milliseconds wait);

    QStringList engines_;
    bool listed_ = false;  // engines_ is the whole order, not just what follows the default
    bool stopped_ = false; // Stop() has run
    bool leftRunning_ = false;
    QThread *thread_ = nullptr;
    SpeechWorker *worker_ = nullptr; // lives in thread_
};

// The program's speech service. The program stops it with Stop() before the application
// object goes.
inline Speech &speech()
{
    return Seam<Speech>::get();
}
