#include "platform/speech.h"

#include <QCoreApplication>

Speech::Speech() = default;

Speech::Speech(const QStringList &engines) : engines_(engines), listed_(true) {}

Speech::~Speech()
{
    delete engine_.data();
    delete failed_.data();
}

// Makes engine_ the first engine from next_ on that comes up without an error, or leaves it
// empty when none does.
void Speech::open()
{
    // A failed engine goes before another one starts: deleting a flite engine while another
    // one speaks brings the program down.
    delete failed_.data();
    if (!listed_) {
        // Only a constructed engine tells which one the system prefers; that one goes first.
        listed_ = true;
        auto *preferred = new QTextToSpeech(QCoreApplication::instance());
        engines_ = QTextToSpeech::availableEngines();
        engines_.removeAll(preferred->engine());
        engines_.prepend(preferred->engine());
        next_ = 1;
        if (adopt(preferred))
            return;
    }
    while (next_ < engines_.size()) {
        const QString name = engines_.at(next_++);
        if (adopt(new QTextToSpeech(name, QCoreApplication::instance())))
            return;
    }
}

bool Speech::adopt(QTextToSpeech *candidate)
{
    // An engine that cannot start at all (no speech-dispatcher running, an unknown name)
    // says so at once.
    if (candidate->state() == QTextToSpeech::Error) {
        delete candidate;
        return false;
    }
    engine_ = candidate;
    // A dropped engine may still report until it is gone; only the current one counts.
    QObject::connect(candidate, &QTextToSpeech::stateChanged, candidate,
                     [this, candidate](QTextToSpeech::State state) {
                         if (candidate == engine_)
                             stateChanged(state);
                     });
    return true;
}

void Speech::stateChanged(QTextToSpeech::State state)
{
    if (state == QTextToSpeech::Ready)
        unfinished_.clear();
    if (state != QTextToSpeech::Error)
        return;
    // Some engines fail only once they try to play (flite without a sound server): the
    // next engine takes over, starting with what this one left unsaid, once the failed one
    // has finished reporting.
    failed_ = engine_;
    engine_ = nullptr;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            if (engine_)
                return; // a call in between has opened one already
            open();
            if (engine_ && !unfinished_.isEmpty())
                engine_->say(unfinished_);
        },
        Qt::QueuedConnection);
}

void Speech::Speak(const QString &text)
{
    if (!engine_) {
        // Every engine has failed before: a new call tries them all again, since a sound
        // server or speech daemon may have come up since.
        if (listed_ && next_ >= engines_.size())
            next_ = 0;
        open();
    }
    if (!engine_)
        return;
    unfinished_ = text;
    engine_->say(text);
}
