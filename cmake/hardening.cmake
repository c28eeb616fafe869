# Every build but the sanitizers' is hardened as Debian hardens its own packages
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all), so that the package's build needs no more than the
# README's commands:
#   _FORTIFY_SOURCE=2                  the C library checks a call that writes into a buffer of
#                                      a size the compiler knows. It works only in optimised
#                                      code, so a Debug build goes without it.
#   -fstack-protector-strong           a guard value before the return address of every
#                                      function with an array or a local whose address is taken
#   -Wformat -Werror=format-security   no printf-like call with a format that is not a literal
#   -z relro, -z now (BIND_NOW)        every symbol resolved at start, the tables that hold
#                                      them made read-only
# These are the flags that dpkg-buildflags gives on Debian 12 for the preprocessor, the C++
# compiler and the linker. They are written here rather than asked of dpkg-buildflags at
# configure time: it gives them mixed with its own -g -O2 (the build type decides those here)
# and with whatever DEB_*FLAGS the caller's environment holds. The programs are
# position-independent (PIE) already, as Debian's compilers make them by default.
# The sanitizer and fuzzing builds keep their own flags (cmake/sanitizers.cmake).
if(NOT QUORVEL_SANITIZE AND NOT QUORVEL_FUZZ)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
