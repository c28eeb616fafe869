# Optional builds that prove the code rather than ship it.
#   QUORVEL_SANITIZE: everything (library, program, tests) under AddressSanitizer and
#                     UndefinedBehaviorSanitizer; any report fails the run.
#   QUORVEL_FUZZ:     the libFuzzer targets under fuzz/ (needs clang).
option(QUORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUORVEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(QUORVEL_SANITIZE OR QUORVEL_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(QUORVEL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORVEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
