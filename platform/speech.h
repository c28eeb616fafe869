#pragma once
// Speaking a text through the system's speech synthesiser, without waiting for it.

#include "platform/seam.h"

#include <QString>

class QTextToSpeech;

class Speech
{
public:
    Speech();
    virtual ~Speech();
    // Starts speaking text and returns at once. Never fails: without a working engine
    // nothing is heard.
    virtual void Speak(const QString &text);

private:
    QTextToSpeech *engine();
    QTextToSpeech *engine_ = nullptr;
};

inline Speech &speech() { return Seam<Speech>::get(); }
