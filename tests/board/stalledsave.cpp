// A save that stops part-way and waits to be killed, so that a test can see what a killed
// save leaves behind. Usage: stalledsave PATH TEXT
//
// The process is refused unnamed temporary files, as on file systems that have none (NFS,
// many FUSE file systems), so the save's temporary file bears its name from the start, as
// it does there. Once the first half of TEXT has been written and flushed (whether or not
// the disk took it) the helper prints "writing" and waits. Exit status 3: the refusal
// cannot be set up here.

#include "platform/savefile.h"

#include <QFileDevice>

#include <cstdio>
#include <unistd.h>

#ifdef __linux__
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace
{

// Makes openat() with O_TMPFILE fail with EOPNOTSUPP, as a file system without unnamed
// temporary files does; Qt then names its temporary file at once.
bool refuseUnnamedTemporaries()
{
#ifdef __linux__
    // O_TMPFILE includes O_DIRECTORY, which plain folder openings use too.
    constexpr unsigned kTmpFileBit = O_TMPFILE & ~O_DIRECTORY;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kTmpFileBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

class StallingSaver final : public FileSaver
{
protected:
    bool Write(QIODevice &file, const QByteArray &data) override
    {
        file.write(data.left(data.size() / 2));
        if (auto *device = qobject_cast<QFileDevice *>(&file))
            device->flush();
        std::fputs("writing\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: stalledsave PATH TEXT\n", stderr);
        return 2;
    }
    if (!refuseUnnamedTemporaries()) {
        std::fputs("stalledsave: cannot refuse unnamed temporary files here\n", stderr);
        return 3;
    }
    StallingSaver saver;
    QString error;
    saver.Replace(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]), &error);
    std::fprintf(stderr, "stalledsave: the save ended: %s\n", qPrintable(error));
    return 1;
}
