#pragma once
// Speaking a text through the system's speech synthesiser, without waiting for it.

#include "platform/seam.h"

#include <QString>
#include <QStringList>
#include <QTextToSpeech>

#include <chrono>
#include <functional>
#include <memory>

class QThread;
class SpeechWorker;

// One speech engine as the speech service drives it: one of Qt's, or a stand-in.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;
    // Qt's name for it ("flite", "speechd").
    virtual QString Name() const = 0;
    // False when it could not start (no speech-dispatcher running, an unknown name); it has
    // started nothing then.
    virtual bool Started() const = 0;
    // Starts saying text at the engine's own rate moved by rateOffset (Qt's scale, -1 to 1).
    virtual void Say(const QString &text, double rateOffset) = 0;
    // Called with each state the engine reports, in the thread it was made in, never from
    // inside Say().
    std::function<void(QTextToSpeech::State)> stateChanged;
};

// Makes the engine of the given name, or the system's preferred one when the name is empty.
using SpeechEngineMaker = std::function<std::unique_ptr<SpeechEngine>(const QString &name)>;

// How long speech waits on its engines. The program uses these; a test may shorten them.
struct SpeechDelays {
    // An engine that could not start, or that failed without having come back from a call
    // (said or dropped) since it last failed, is tried again after this long, not on every
    // call: a sound server or a speech daemon may have come up meanwhile.
    std::chrono::milliseconds retry = std::chrono::seconds(60);
    // An engine that has come back from calls and then fails one (its sound stream was cut
    // off) gets a quick second chance. A call waits this long at most for an engine's retry:
    // one that would wait longer is not said.
    std::chrono::milliseconds secondChance = std::chrono::seconds(2);
    // A call takes two or three seconds to say. An engine still inside one this long after it
    // was given it (speaking it, or letting go of it after a drop) is held up: the calls go to
    // the next engine, and none waits for this one any more.
    std::chrono::milliseconds utterance = std::chrono::seconds(30);
    // flite reports a dropped call before it lets go of its sound output, and reports Ready
    // once it has. Should that not come within this long, the call goes to the next engine,
    // and this one gets none until it has let go.
    std::chrono::milliseconds letGo = std::chrono::seconds(2);
};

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
    // Tries exactly these engines, in this order, made by makeEngine in the speech thread, and
    // waits on them as long as delays says.
    Speech(const QStringList &engines, SpeechEngineMaker makeEngine, const SpeechDelays &delays);
    // Stops speech, waiting until no engine is busy any more, for a minute at most. A sound
    // server that never answers holds that up for about half a minute.
    virtual ~Speech();
    Speech(const Speech &) = delete;
    Speech &operator=(const Speech &) = delete;

    // Starts speaking text and returns at once. Never fails: without a working engine
    // nothing is heard, and one warning says so. While the engine is busy (speaking a call,
    // still letting go of one, or still being made), the texts given wait, and once it is free
    // the newest of them is spoken; the others are dropped. A call that the engine drops
    // without playing it is said again at once, a little faster or slower, a few times at
    // most, unless a newer text has been given by then. A call is said in its time or not at
    // all: one that no engine can say soon (they failed, and are tried again only after a
    // while) is dropped, and not said once an engine works again.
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
    SpeechEngineMaker makeEngine_;
    SpeechDelays delays_;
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
