#include "platform/speech.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// One of Qt's engines.
class QtSpeechEngine final : public SpeechEngine
{
public:
    explicit QtSpeechEngine(const QString &name)
        : tts_(name.isEmpty() ? new QTextToSpeech : new QTextToSpeech(name)), rate_(tts_->rate())
    {
        // Queued, so that no report comes from inside say().
        QObject::connect(
            tts_.get(), &QTextToSpeech::stateChanged, tts_.get(),
            [this](QTextToSpeech::State state) {
                if (stateChanged)
                    stateChanged(state);
            },
            Qt::QueuedConnection);
    }

    QString Name() const override { return tts_->engine(); }
    bool Started() const override { return tts_->state() != QTextToSpeech::Error; }
    void Say(const QString &text, double rateOffset) override
    {
        const double rate = std::clamp(rate_ + rateOffset, -1.0, 1.0);
        if (tts_->rate() != rate)
            tts_->setRate(rate);
        tts_->say(text);
    }

private:
    std::unique_ptr<QTextToSpeech> tts_;
    double rate_; // the engine's own, from the system's settings
};

std::unique_ptr<SpeechEngine> makeQtEngine(const QString &name)
{
    return std::make_unique<QtSpeechEngine>(name);
}

// The rate of each try at a call, as an offset from the engine's own: the first try at that
// rate, and each one after a drop a little faster or slower (4 % at most), which gives the
// sound another length. At each of these rates flite drops about a quarter of the call texts,
// each time another quarter: every text it drops at the first rate it says at the second.
constexpr std::array kRateOffsets = {0.0, 0.01, -0.02, 0.03};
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
// - flite drops about one call in four whole, and nothing of it is heard: when the call's
//   sound has a number of frames that divides by four, the last piece flite hands over is
//   empty, the engine takes that empty write for a failure, and destroys its sound output
//   with the whole call still in it. It reports Speaking, then Error a few milliseconds
//   later, then Ready. The same text at the same rate is dropped every time; at a rate a
//   hundredth or two off, its sound has another length. So an engine that reports an error
//   after it started speaking has dropped the call, and is fine for the next one: the call is
//   said again at once at another rate, a few times at most, unless a newer call has come,
//   which is said in its place. The engine's real faults look otherwise: without a sound
//   server it fails before it starts speaking, and a sound server that hangs or cuts its
//   stream off leaves it without any report, held up.
// - on that error flite's worker destroys its sound output, and the destruction runs the
//   worker's event loop: a call queued meanwhile starts inside the failing one and destroys
//   the same output again. So one call at a time is in flight, and the next one (or the same
//   again) waits until flite has let go of the last.
// - every flite engine of a process shares flite's voices, which the first engine to be
//   destroyed frees. So an engine that came up is kept until the end, however it fails, and
//   never made twice; only an engine that failed to start (and so never spoke) is destroyed
//   and made again later.
//
// Whatever holds the speech thread (an engine being made, which for speech-dispatcher can take
// as long as its daemon takes to start), the calls given meanwhile are not queued behind it:
// the newest one waits in a mailbox that the caller writes directly, and is read only at the
// moment a call is handed to an engine. So the call an engine is given is always the newest.
// While no engine is free, a call waits only for one that may say it soon: the busy one, one
// letting go of a call it dropped (a sound server can take seconds to close the stream), or
// one whose retry is due within a second chance. Otherwise it is dropped rather than said
// once an engine works again, long after its number was called, and only then is the silence
// told.
class SpeechWorker final : public QObject
{
public:
    SpeechWorker(const QStringList &engines, bool listed, SpeechEngineMaker makeEngine,
                 const SpeechDelays &delays);

    // From any thread: text is the newest call. It is said once an engine is free, in place
    // of every call given before it and not said yet.
    void Give(const QString &text);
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
        std::unique_ptr<SpeechEngine> tts;
        QDeadlineTimer retry;   // not used until this expires; expired at first
        bool cameBack = false;  // has come back from a call, said or dropped, since it failed
        bool started = false;   // has reported Speaking for its latest call
        bool lettingGo = false; // dropped its latest call, and still letting go of its output
        // Given a call and not back from it yet: it has neither reported Ready nor failed
        // before it started. flite may still be working then, and destroying it brings the
        // program down. An engine working that is not the busy one was given up on (held up,
        // or slow to let go of a call it dropped), and gets no call until it is back.
        bool working = false;
        // Runs from the moment the engine is given a call, for as long as a call may take;
        // an engine still working once it has run out is held up.
        QTimer *callTime = nullptr;
        // Speaks through the speech-dispatcher daemon, which does the work in a process of
        // its own: destroying the engine cancels the call there, so it may go at any moment.
        // The daemon never reports the end of a call whose sound it cannot play (no sound
        // server), so waiting for that end would never be done.
        bool speaksElsewhere = false;
    };

    // How an engine came back from a call.
    enum class Outcome {
        Spoken,
        Dropped, // it started speaking, and dropped the call unheard
        Failed,  // it failed before it started speaking, or was held up
    };

    bool open(size_t index);
    bool hasCall();
    void next();
    void waitOrDrop();
    void stateChanged(size_t index, QTextToSpeech::State state);
    void back(Engine &engine);
    void finished(size_t index, Outcome outcome);
    void releaseWhenIdle();
    void release();

    std::vector<Engine> engines_;
    bool listed_;
    SpeechEngineMaker makeEngine_;
    SpeechDelays delays_;
    QMutex mailboxMutex_;
    QString mailbox_; // the newest call given and not taken yet; guarded by mailboxMutex_
    // The call being said, or the one to say again (dropped, or left unsaid by an engine
    // that failed) unless a newer one comes.
    QString current_;
    size_t tries_ = 0;       // how often current_ has been given to engine triedBy_
    qsizetype triedBy_ = -1; // the engine current_ was last given to, or -1 to start afresh
    qsizetype busy_ = -1;    // the engine saying current_, or -1
    bool warned_ = false;    // the silence has been reported
    std::atomic<bool> stopping_ = false;
    bool releasing_ = false; // Stop() has run: the engines go as soon as each may
    QTimer *retryTimer_;     // for the call to say, when an engine's retry is due soon
    QTimer *letGoTimer_;     // for the busy engine, once it has dropped its call
};

SpeechWorker::SpeechWorker(const QStringList &engines, bool listed, SpeechEngineMaker makeEngine,
                           const SpeechDelays &delays)
    : listed_(listed), makeEngine_(std::move(makeEngine)), delays_(delays),
      retryTimer_(new QTimer(this)), letGoTimer_(new QTimer(this))
{
    QStringList names = engines;
    names.removeDuplicates(); // one engine of each kind, never two flites
    for (const QString &name : names)
        engines_.emplace_back(name);
    if (!listed_)
        engines_.emplace_back(); // the default, followed by the others once it is known
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &SpeechWorker::next);
    letGoTimer_->setSingleShot(true);
    connect(letGoTimer_, &QTimer::timeout, this, [this] {
        // It is still inside the call it dropped, and stays working until it has let go.
        if (busy_ >= 0 && engines_[size_t(busy_)].lettingGo)
            finished(size_t(busy_), Outcome::Dropped);
    });
}

void SpeechWorker::Give(const QString &text)
{
    {
        QMutexLocker lock(&mailboxMutex_);
        mailbox_ = text;
    }
    QMetaObject::invokeMethod(this, &SpeechWorker::next, Qt::QueuedConnection);
}

void SpeechWorker::Stop()
{
    stopping_ = true;
    releasing_ = true;
    {
        QMutexLocker lock(&mailboxMutex_);
        mailbox_.clear();
    }
    current_.clear();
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
    letGoTimer_->stop();
    for (Engine &engine : engines_) {
        if (engine.callTime)
            engine.callTime->stop();
        engine.tts.reset();
    }
    thread()->quit();
}

// Makes engine index when it is not made yet. False when it is not there or cannot start.
bool SpeechWorker::open(size_t index)
{
    if (engines_[index].tts)
        return true;
    std::unique_ptr<SpeechEngine> tts = makeEngine_(engines_[index].name);
    if (!listed_) {
        // Only a made engine tells which one the system prefers; the others follow it.
        listed_ = true;
        engines_[index].name = tts->Name();
        for (const QString &other : QTextToSpeech::availableEngines()) {
            if (other != tts->Name())
                engines_.emplace_back(other);
        }
    }
    // An engine that cannot start says so at once (no speech-dispatcher running, an unknown
    // name). It has started nothing, so it can go; it is made again when its retry comes.
    // flite without a sound server comes up and fails only once it plays.
    if (!tts->Started()) {
        engines_[index].retry.setRemainingTime(delays_.retry);
        return false;
    }
    engines_[index].speaksElsewhere = tts->Name() == QLatin1String("speechd");
    tts->stateChanged = [this, index](QTextToSpeech::State state) { stateChanged(index, state); };
    engines_[index].tts = std::move(tts);
    if (!engines_[index].callTime) {
        QTimer *callTime = new QTimer(this);
        callTime->setSingleShot(true);
        connect(callTime, &QTimer::timeout, this, [this, index] {
            // Held up. The call it was busy with goes to the next engine; one that waited for
            // it to let go of a dropped call waits no longer.
            if (busy_ == qsizetype(index))
                finished(index, Outcome::Failed);
            else if (!releasing_)
                next();
        });
        engines_[index].callTime = callTime;
    }
    return true;
}

bool SpeechWorker::hasCall()
{
    if (!current_.isEmpty())
        return true;
    QMutexLocker lock(&mailboxMutex_);
    return !mailbox_.isEmpty();
}

// Gives the first engine that may be tried, when none is busy, the newest call given, or
// else the one to say again. The mailbox is read only once the engine is there: making it may
// have taken long, and the calls given meanwhile were not seen till now.
void SpeechWorker::next()
{
    if (busy_ >= 0 || stopping_ || !hasCall())
        return;
    for (size_t index = 0; index < engines_.size(); ++index) {
        if (engines_[index].working || !engines_[index].retry.hasExpired())
            continue;
        const bool opened = open(index);
        // Making it may have taken long; a quit meanwhile leaves nothing more made or given.
        if (stopping_)
            return;
        if (!opened)
            continue;
        {
            QMutexLocker lock(&mailboxMutex_);
            if (!mailbox_.isEmpty()) {
                current_ = std::exchange(mailbox_, QString());
                triedBy_ = -1;
            }
        }
        // Each engine starts a call at its own rate.
        if (triedBy_ != qsizetype(index)) {
            triedBy_ = qsizetype(index);
            tries_ = 0;
        }
        Engine &engine = engines_[index];
        busy_ = qsizetype(index);
        engine.started = false;
        engine.lettingGo = false;
        engine.working = true;
        engine.callTime->start(delays_.utterance);
        engine.tts->Say(current_, kRateOffsets[tries_++]);
        return;
    }
    waitOrDrop();
}

// No engine can take the call now. It waits for one that may soon: an engine letting go of a
// call it dropped, which takes it once it is back, or one whose retry is due within a second
// chance. Otherwise every engine failed and waits for its long retry, or is held up: the calls
// given so far are dropped rather than said late, and the silence is told.
void SpeechWorker::waitOrDrop()
{
    bool lettingGo = false;
    qint64 soonest = -1;
    for (const Engine &engine : engines_) {
        if (engine.working) {
            lettingGo = lettingGo || (engine.lettingGo && engine.callTime->isActive());
            continue;
        }
        const qint64 remaining = engine.retry.remainingTime();
        if (soonest < 0 || remaining < soonest)
            soonest = remaining;
    }
    if (soonest >= 0 && soonest <= qint64(delays_.secondChance.count())) {
        retryTimer_->start(int(soonest));
        return;
    }
    if (lettingGo)
        return;
    current_.clear();
    {
        QMutexLocker lock(&mailboxMutex_);
        mailbox_.clear();
    }
    if (!warned_) {
        warned_ = true;
        qWarning("Quorvel: no speech engine works; the calls are not spoken");
    }
}

void SpeechWorker::stateChanged(size_t index, QTextToSpeech::State state)
{
    Engine &engine = engines_[index];
    if (busy_ != qsizetype(index)) {
        // A late report of a call already given up on (held up, or slow to let go). The
        // engine is back once it has let go of that call, and not before: a call given
        // while it is still inside the last one could start inside it. So a call it starts
        // late counts as started here too: an error then is a drop it still has to let go of.
        if (state == QTextToSpeech::Speaking)
            engine.started = true;
        else if (state == QTextToSpeech::Ready ||
                 (state == QTextToSpeech::Error && !engine.started))
            back(engine);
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
            const Outcome outcome = engine.lettingGo ? Outcome::Dropped : Outcome::Spoken;
            back(engine);
            finished(index, outcome);
        }
        break;
    case QTextToSpeech::Error:
        if (!engine.started) {
            back(engine);
            finished(index, Outcome::Failed);
        } else if (!engine.lettingGo) {
            // Dropped: the engine works. Its worker is still destroying the sound output, and
            // runs its event loop while it does; a call given now would start inside the one
            // dropped.
            engine.lettingGo = true;
            letGoTimer_->start(delays_.letGo);
        }
        break;
    default:
        break;
    }
}

// The engine has come back from its call: said, dropped and let go of, or failed before it
// started.
void SpeechWorker::back(Engine &engine)
{
    engine.working = false;
    engine.lettingGo = false;
    engine.callTime->stop();
}

// The busy engine is free of its call: back from it, held up in it, or still letting go of it.
void SpeechWorker::finished(size_t index, Outcome outcome)
{
    Engine &engine = engines_[index];
    letGoTimer_->stop();
    busy_ = -1;
    if (outcome == Outcome::Failed) {
        // It failed, or is held up and still working; it gets no new call until the retry,
        // and the call it left unsaid goes to the next engine, afresh, unless a newer one
        // has come.
        engine.retry.setRemainingTime(engine.cameBack ? delays_.secondChance : delays_.retry);
        engine.cameBack = false;
        triedBy_ = -1;
    } else {
        engine.cameBack = true;
        warned_ = false; // should every engine fail again, that is worth a new warning
        // A dropped call is said again as long as tries are left, unless a newer one has come.
        if (outcome == Outcome::Spoken || tries_ == kRateOffsets.size())
            current_.clear();
    }
    if (releasing_)
        releaseWhenIdle();
    else
        next();
}

Speech::Speech() : makeEngine_(makeQtEngine) {}

Speech::Speech(const QStringList &engines) : Speech(engines, makeQtEngine, SpeechDelays()) {}

Speech::Speech(const QStringList &engines, SpeechEngineMaker makeEngine, const SpeechDelays &delays)
    : engines_(engines), makeEngine_(std::move(makeEngine)), delays_(delays), listed_(true)
{
}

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
    worker_->Give(text);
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
    worker_ = new SpeechWorker(engines_, listed_, makeEngine_, delays_);
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

bool Speech::stop(std::chrono::milliseconds wait)
{
    if (!thread_)
        return !leftRunning_;
    // Queued behind the look at the mailbox that each call given so far asked for: the newest
    // call has been handed to a free engine, or dropped with a warning, before the engines go.
    // One still waiting for a busy engine then goes unsaid.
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
