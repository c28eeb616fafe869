#include "platform/speech.h"

#include <QStringList>
#include <QTextToSpeech>

Speech::Speech() = default;

Speech::~Speech()
{
    delete engine_;
}

QTextToSpeech *Speech::engine()
{
    if (engine_ && engine_->state() != QTextToSpeech::Error)
        return engine_;
    // The default engine first; when it reports an error, the other installed engines in
    // turn. The first that comes up without an error is kept.
    delete engine_;
    engine_ = new QTextToSpeech();
    if (engine_->state() != QTextToSpeech::Error)
        return engine_;
    const QStringList engines = QTextToSpeech::availableEngines();
    for (const QString &name : engines) {
        delete engine_;
        engine_ = new QTextToSpeech(name);
        if (engine_->state() != QTextToSpeech::Error)
            return engine_;
    }
    return engine_;
}

void Speech::Speak(const QString &text)
{
    QTextToSpeech *tts = engine();
    if (tts && tts->state() != QTextToSpeech::Error)
        tts->say(text);
}
