#include "platform/speech.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// An engine that could not start, or that failed without having spoken a call to the end
// since it last failed, is tried again after this long, not on every call: a sound server or
// a speech daemon may have come up meanwhile.
constexpr auto kRetryDelay = 60s;
// An engine that has spoken calls and then fails one (its sound stream was cut off) gets a
// quick second chance.
constexpr auto kSecondChanceDelay = 2s;
// A call takes two or three seconds to say; an engine that has not finished one by this time
// is held up, and the calls go to the next engine.
constexpr auto kUtteranceLimit = 30s;
// flite reports a call cut off part way before it lets go of its sound output, and reports
// Ready once it has; should that not come, it is given this long.
constexpr auto kLetGoLimit = 2s;
// Quitting lets the call under way end (destroying flite mid-call brings the program down),
// for about as long as a call takes to say.
constexpr auto kQuitWait = 3s;
// A service destroyed while the program goes on waits for its engines longer than a sound
// server's connect time-out, so that it never leaves flite running beside the next service's.
constexpr auto kCloseWait = 60s;

} // namespace

// Runs in the speech thread and owns the engines there.
//
// Faults of Qt 6.4's flite engine shape this class:
// - flite gives up on a call part way through, with a playback error, whenever the sound
//   server's buffer cannot take a whole piece of the sound at once: for some texts always,
//   and nearly always when a call is given while another is being spoken. The engine is fine
//   for the next call, so only an engine that fails before it starts speaking counts as
//   failed.
// - on that error flite's worker destroys its sound output, and the destruction runs the
//   worker's event loop: a call queued meanwhile starts inside the failing one and destroys
//   the same output again. So one call at a time is in flight, the next one waits until
//   flite has let go of the last, and of the calls that arrive meanwhile only the newest is
//   kept.
// - every flite engine of a process shares flite's voices, which the first engine to be
//   destroyed frees. So an engine that came up is kept until the end, however it fails, and
//   never made twice; only an engine that failed to start (and so never spoke) is destroyed
//   and made again later.
class SpeechWorker final : public QObject
{
public:
    SpeechWorker(const QStringList &engines, bool listed);

    void Say(const QString &text);
    // From any thread: no engine is given a call or made from now on. The engines and the
    // thread stay; only Stop() ends them.
    void RequestStop() { stopping_ = true; }
    // Destroys the engines as soon as each may go, and then ends the thread: the one way the
    // worker's life ends.
    void Stop();

private:
    struct Engine {
        explicit Engine(const QString &engineName = {}) : name(engineName) {}
        QString name; // empty: the system's default, until it has been made once
        QTextToSpeech *tts = nullptr;
        QDeadlineTimer retry;   // not used until this expires; expired at first
        bool spoke = false;     // has spoken a call to the end since it last failed
        bool heldUp = false;    // overran kUtteranceLimit and has not finished since
        bool started = false;   // has reported Speaking for its latest call
        bool lettingGo = false; // cut off part way, and still letting go of its output
        // Given a call and not back from it yet: it has neither reported Ready nor failed
        // before it started. flite may still be working then, and destroying it brings the
        // program down.
        bool working = false;
        // Speaks through the speech-dispatcher daemon, which does the work in a process of
        // its own: destroying the engine cancels the call there, so it may go at any moment.
        // The daemon never reports the end of a call whose sound it cannot play (no sound
        // server), so waiting for that end would never be done.
        bool speaksElsewhere = false;
    };

    bool open(size_t index);
    void next();
    void stateChanged(size_t index, QTextToSpeech::State state);
    void finished(size_t index, bool spoken);
    void scheduleRetry();
    void releaseWhenIdle();
    void release();

    std::vector<Engine> engines_;
    bool listed_;
    QString pending_;     // the newest call not yet given to an engine
    QString inFlight_;    // the call the busy engine is saying
    qsizetype busy_ = -1; // the engine saying inFlight_, or -1
    bool warned_ = false; // the silence has been reported
    std::atomic<bool> stopping_ = false;
    bool releasing_ = false; // Stop() has run: the engines go as soon as each may
    QTimer *retryTimer_;     // for pending_, when every engine waits for its retry
    QTimer *overrunTimer_;   // for the busy engine
    QTimer *letGoTimer_;     // for the busy engine, once cut off
};

SpeechWorker::SpeechWorker(const QStringList &engines, bool listed)
    : listed_(listed), retryTimer_(new QTimer(this)), overrunTimer_(new QTimer(this)),
      letGoTimer_(new QTimer(this))
{
    QStringList names = engines;
    names.removeDuplicates(); // one engine of each kind, never two flites
    for (const QString &name : names)
        engines_.emplace_back(name);
    if (!listed_)
        engines_.emplace_back(); // the default, followed by the others once it is known
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &SpeechWorker::next);
    overrunTimer_->setSingleShot(true);
    connect(overrunTimer_, &QTimer::timeout, this, [this] {
        if (busy_ < 0)
            return;
        engines_[size_t(busy_)].heldUp = true;
        finished(size_t(busy_), false);
    });
    letGoTimer_->setSingleShot(true);
    connect(letGoTimer_, &QTimer::timeout, this, [this] {
        if (busy_ >= 0 && engines_[size_t(busy_)].lettingGo)
            finished(size_t(busy_), true);
    });
}

void SpeechWorker::Say(const QString &text)
{
    pending_ = text;
    next();
}

void SpeechWorker::Stop()
{
    stopping_ = true;
    releasing_ = true;
    pending_.clear();
    retryTimer_->stop();
    releaseWhenIdle();
}

void SpeechWorker::releaseWhenIdle()
{
    // The busy engine is working too, so it is waited for like the others, unless it speaks
    // through speech-dispatcher.
    for (const Engine &engine : engines_) {
        if (engine.tts && engine.working && !engine.speaksElsewhere)
            return;
    }
    release();
}

void SpeechWorker::release()
{
    retryTimer_->stop();
    overrunTimer_->stop();
    letGoTimer_->stop();
    for (Engine &engine : engines_) {
        delete engine.tts;
        engine.tts = nullptr;
    }
    thread()->quit();
}

// Makes engine index when it is not made yet. False when it is not there or cannot start.
bool SpeechWorker::open(size_t index)
{
    if (engines_[index].tts)
        return true;
    const QString name = engines_[index].name;
    auto *tts = name.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(name, this);
    if (!listed_) {
        // Only a made engine tells which one the system prefers; the others follow it.
        listed_ = true;
        engines_[index].name = tts->engine();
        for (const QString &other : QTextToSpeech::availableEngines()) {
            if (other != tts->engine())
                engines_.emplace_back(other);
        }
    }
    // An engine that cannot start says so at once (no speech-dispatcher running, an unknown
    // name). It has started nothing, so it can go; it is made again when its retry comes.
    // flite without a sound server comes up and fails only once it plays.
    if (tts->state() == QTextToSpeech::Error) {
        delete tts;
        engines_[index].retry.setRemainingTime(kRetryDelay);
        return false;
    }
    engines_[index].tts = tts;
    engines_[index].speaksElsewhere = tts->engine() == QLatin1String("speechd");
    connect(tts, &QTextToSpeech::stateChanged, this,
            [this, index](QTextToSpeech::State state) { stateChanged(index, state); });
    return true;
}

// Gives the pending call to the first engine that may be tried, when none is busy.
void SpeechWorker::next()
{
    if (busy_ >= 0 || pending_.isEmpty() || stopping_)
        return;
    for (size_t index = 0; index < engines_.size(); ++index) {
        if (engines_[index].heldUp || !engines_[index].retry.hasExpired() || !open(index))
            continue;
        Engine &engine = engines_[index];
        busy_ = qsizetype(index);
        inFlight_ = pending_;
        pending_.clear();
        engine.started = false;
        engine.lettingGo = false;
        engine.working = true;
        overrunTimer_->start(kUtteranceLimit);
        engine.tts->say(inFlight_);
        return;
    }
    if (!warned_) {
        warned_ = true;
        qWarning("Quorvel: no speech engine works; the calls are not spoken");
    }
    scheduleRetry();
}

void SpeechWorker::stateChanged(size_t index, QTextToSpeech::State state)
{
    Engine &engine = engines_[index];
    if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error)
        engine.heldUp = false; // it has come back from whatever held it
    if (busy_ != qsizetype(index)) {
        // A late report of a call already given up on (held up, or slow to let go).
        if (state == QTextToSpeech::Ready || (state == QTextToSpeech::Error && !engine.started))
            engine.working = false;
        if (releasing_)
            releaseWhenIdle();
        else
            next();
        return;
    }
    switch (state) {
    case QTextToSpeech::Speaking:
        engine.started = true;
        break;
    case QTextToSpeech::Ready:
        // Ready before Speaking is what is left of an earlier call.
        if (engine.started) {
            engine.working = false;
            finished(index, true);
        }
        break;
    case QTextToSpeech::Error:
        if (!engine.started) {
            engine.working = false;
            finished(index, false);
        } else if (!engine.lettingGo) {
            // Cut off part way: the engine works, and the same text would fail the same way
            // again. Its worker is still destroying the sound output, and runs its event
            // loop while it does; a call given now would start inside the one cut off.
            engine.lettingGo = true;
            letGoTimer_->start(kLetGoLimit);
        }
        break;
    default:
        break;
    }
}

void SpeechWorker::finished(size_t index, bool spoken)
{
    Engine &engine = engines_[index];
    overrunTimer_->stop();
    letGoTimer_->stop();
    engine.lettingGo = false;
    busy_ = -1;
    if (spoken) {
        engine.spoke = true;
        warned_ = false; // should every engine fail again, that is worth a new warning
    } else {
        // It failed, or is held up and still working; it gets no new call until the retry,
        // and the call it left unsaid goes to the next engine unless a newer one came.
        engine.retry.setRemainingTime(engine.spoke ? kSecondChanceDelay : kRetryDelay);
        engine.spoke = false;
        if (pending_.isEmpty())
            pending_ = inFlight_;
    }
    inFlight_.clear();
    if (releasing_)
        releaseWhenIdle();
    else
        next();
}

void SpeechWorker::scheduleRetry()
{
    qint64 soonest = -1;
    for (const Engine &engine : engines_) {
        if (engine.heldUp)
            continue;
        const qint64 remaining = engine.retry.remainingTime();
        if (soonest < 0 || remaining < soonest)
            soonest = remaining;
    }
    // With every engine held up, the first one to come back calls next() itself.
    if (soonest >= 0)
        retryTimer_->start(int(soonest));
}

Speech::Speech() = default;

Speech::Speech(const QStringList &engines) : engines_(engines), listed_(true) {}

Speech::~Speech()
{
    stop(kCloseWait);
}

void Speech::Speak(const QString &text)
{
    // Nothing to say, no event loop to say it from, or the program is quitting.
    if (text.isEmpty() || !QCoreApplication::instance() || stopped_)
        return;
    if (!thread_)
        start();
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, text] { worker->Say(text); }, Qt::QueuedConnection);
}

bool Speech::Stop()
{
    stopped_ = true;
    // The calls that no engine has taken yet are dropped, and no engine is made any more:
    // making one can hold the thread for half a minute.
    if (worker_)
        worker_->RequestStop();
    return stop(kQuitWait);
}

void Speech::start()
{
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("Speech"));
    worker_ = new SpeechWorker(engines_, listed_);
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

bool Speech::stop(std::chrono::milliseconds wait)
{
    if (!thread_)
        return !leftRunning_;
    // Queued behind every call given so far, so none of them is left half handled.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { worker->Stop(); }, Qt::QueuedConnection);
    if (thread_->wait(QDeadlineTimer(wait))) {
        delete thread_;
    } else {
        // An engine is still inside its library: flite or the sound library playing, or
        // speech-dispatcher's client waiting on a daemon that does not answer (one that is
        // starting, listing its voices, or stuck on its sound server). Destroying a running
        // thread would end the program, so it is left to finish on its own.
        qWarning("Quorvel: speech is still busy in its library; not waiting longer");
        leftRunning_ = true;
    }
    thread_ = nullptr;
    worker_ = nullptr;
    return !leftRunning_;
}
