# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, the POSIX
# threads flavour (g++-mingw-w64-x86-64-posix), whose C++ runtime has
# std::thread for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Nothing to ship beside the programs: libgcc and the threads library are
# linked in, and the C++ runtime into those that use it (jokes-collect and
# the tests; jokes needs none); only the system's own DLLs are loaded.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
