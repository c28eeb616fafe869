// Saves a file the way the program does, on a file system made to misbehave, so that a test
// can see the outcome. Usage: savehelper MODE PATH TEXT
//
// failsync: the file system refuses to store what was written (fsync and fdatasync fail
//   with EIO), as a network file system over its quota does.
// save: nothing is refused.
// Prints "saved" (exit status 0) or the error (exit status 1). Exit status 3: the file
// system cannot be made to misbehave here.

#include "platform/savefile.h"

#include <cstdio>
#include <cstring>

#ifdef __linux__
#include <cerrno>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <initializer_list>
#include <vector>
#endif

namespace
{

#ifdef __linux__
// Installs a system-call filter: the call's number is loaded, then checks runs, and a call
// that no check turned away is allowed.
bool install(std::initializer_list<sock_filter> checks)
{
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    filter.insert(filter.end(), checks);
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool refuseSync()
{
    return install({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
    });
}
#else
bool refuseSync()
{
    return false;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc == 4 ? argv[1] : "";
    const bool failSync = std::strcmp(mode, "failsync") == 0;
    if (!failSync && std::strcmp(mode, "save") != 0) {
        std::fputs("usage: savehelper failsync|save PATH TEXT\n", stderr);
        return 2;
    }
    if (failSync && !refuseSync()) {
        std::fputs("savehelper: cannot make the file system misbehave here\n", stderr);
        return 3;
    }
    FileSaver saver;
    QString error;
    if (!saver.Replace(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]), &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    std::puts("saved");
    return 0;
}
