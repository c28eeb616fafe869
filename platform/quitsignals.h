#pragma once
// The signals with which the system or the user asks the program to end (SIGTERM, SIGINT,
// SIGHUP), delivered as a Qt signal on the main thread, so the program can close the way
// it closes on the user's Quit. One instance at a time; elsewhere than Unix it does nothing.

#include <QObject>

class QSocketNotifier;

class QuitSignals final : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; the destructor puts the previous ones back.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    // One of the signals arrived (several that arrive together give one emission).
    void Received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *notifier_ = nullptr;
};
