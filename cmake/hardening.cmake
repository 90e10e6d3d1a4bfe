# The hardening Debian builds its packages with: a stack protector, checked
# string and memory functions, a position-independent executable, relocations
# resolved at start and then read-only, and format strings that cannot come
# from data. Shipped binaries also lose the compilers' .comment notes.
#
# A distribution's build passes its own hardening in CXXFLAGS, CPPFLAGS and
# LDFLAGS (dpkg-buildflags), and a toolchain may build some of it in: each
# flag of ours is added only where neither gives one of its kind, so that
# none appears twice and none overrides the level the build chose.

include(CheckCXXSourceCompiles)

add_library(jokes_hardening INTERFACE)

# The build's own flags, from the environment (debhelper appends CPPFLAGS to
# CXXFLAGS) or the cache.
set(given_compile_flags "${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS}")
set(given_link_flags "${CMAKE_EXE_LINKER_FLAGS}")

if(NOT given_compile_flags MATCHES "-f(no-)?stack-protector")
  target_compile_options(jokes_hardening INTERFACE -fstack-protector-strong)
  if(WIN32)
    # The stack protector's runtime (libssp) is linked in.
    target_link_options(jokes_hardening INTERFACE -fstack-protector-strong)
  endif()
endif()
if(NOT given_compile_flags MATCHES "-f(no-)?(PIE|pie|PIC|pic)( |$)")
  target_compile_options(jokes_hardening INTERFACE -fPIE)
endif()
if(NOT given_compile_flags MATCHES "-Werror=format-security")
  target_compile_options(jokes_hardening INTERFACE -Wformat -Werror=format-security)
endif()

# The checked functions need an optimised build, and the sanitizers check
# more than they do (and do not mix with them). A toolchain that defines the
# level itself (3, say) keeps it: the check compiles with -O2, where such a
# toolchain defines it.
set(CMAKE_REQUIRED_FLAGS -O2)
check_cxx_source_compiles("
#ifdef _FORTIFY_SOURCE
#error the build sets the checked functions' level itself
#endif
int main() { return 0; }" JOKES_FORTIFY_LEVEL_OURS)
unset(CMAKE_REQUIRED_FLAGS)
if(JOKES_FORTIFY_LEVEL_OURS AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  target_compile_definitions(jokes_hardening INTERFACE
                             $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

if(WIN32)
  # Windows' forms of the same: a relocatable image loaded at a random
  # address, and data that cannot run.
  target_link_options(jokes_hardening INTERFACE LINKER:--dynamicbase LINKER:--nxcompat
                                                LINKER:--high-entropy-va)
else()
  if(NOT given_link_flags MATCHES "(^| )-(no-)?pie( |$)")
    target_link_options(jokes_hardening INTERFACE -pie)
  endif()
  if(NOT given_link_flags MATCHES "-z,?(no)?relro")
    target_link_options(jokes_hardening INTERFACE LINKER:-z,relro)
  endif()
  if(NOT given_link_flags MATCHES "-z,?(now|lazy)")
    target_link_options(jokes_hardening INTERFACE LINKER:-z,now)
  endif()
endif()

if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "objcopy not found: it takes the .comment section out of the programs")
endif()

# jokes_harden(TARGET): the flags for a library; for a program also the
# .comment section taken out once it is linked.
function(jokes_harden target)
  target_link_libraries(${target} PRIVATE jokes_hardening)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
                       VERBATIM)
  endif()
endfunction()
