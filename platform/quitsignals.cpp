#include "platform/quitsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction gPrevious[std::size(kSignals)];
// The two ends of the pipe from the handler to the event loop: [0] written by the
// handler, [1] watched by the notifier.
int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gWriteEnd = -1;

// A signal handler may do next to nothing safely: it passes the signal's number on as one
// byte and returns. A full pipe drops the byte, which loses nothing, as one is enough.
extern "C" void onQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (gWriteEnd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, &byte, 1);
    }
    errno = savedErrno;
}

void setFlags(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

} // namespace

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    Q_ASSERT(gPipe[0] < 0);
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gPipe) != 0) {
        qWarning("Quorvel: cannot watch for quit signals: %s", strerror(errno));
        gPipe[0] = gPipe[1] = -1;
        return;
    }
    setFlags(gPipe[0]);
    setFlags(gPipe[1]);
    gWriteEnd = gPipe[0];
    notifier_ = new QSocketNotifier(gPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t k = 0; k < std::size(kSignals); ++k)
        ::sigaction(kSignals[k], &action, &gPrevious[k]);
}

QuitSignals::~QuitSignals()
{
    if (gPipe[0] < 0)
        return;
    // The handlers go before the pipe does, so none can write to a closed (or reused)
    // descriptor.
    for (size_t k = 0; k < std::size(kSignals); ++k)
        ::sigaction(kSignals[k], &gPrevious[k], nullptr);
    gWriteEnd = -1;
    delete notifier_;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void QuitSignals::readPending()
{
    unsigned char bytes[64];
    int last = 0;
    ssize_t got;
    while ((got = ::read(gPipe[1], bytes, sizeof bytes)) > 0)
        last = bytes[got - 1];
    if (last != 0)
        emit Received(last);
}

#else

QuitSignals::QuitSignals(QObject *parent) : QObject(parent) {}
QuitSignals::~QuitSignals() = default;
void QuitSignals::readPending() {}

#endif
