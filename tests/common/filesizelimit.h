#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// Limits every file this process writes to limit bytes while the object lives, as a full disk
// or a limit set for the user does (RLIMIT_FSIZE): the kernel's write fails at the limit, with
// "File too large". The signal that such a write raises is ignored meanwhile, so that the
// write fails instead of ending the process.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(qint64 limit)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = rlim_t(limit);
        set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return set_; }

private:
    rlimit previous_ = {};
    void (*previousHandler_)(int) = nullptr;
    bool set_ = false;
};
