# The hardening Debian builds its packages with: a stack protector, checked
# string and memory functions, a position-independent executable, relocations
# resolved at start and then read-only, and format strings that cannot come
# from data. Shipped binaries also lose the compilers' .comment notes.

add_library(jokes_hardening INTERFACE)
target_compile_options(jokes_hardening INTERFACE -fstack-protector-strong -fPIE -Wformat
                                                 -Werror=format-security)
# The checked functions need an optimised build, and the sanitizers check
# more than they do (and do not mix with them).
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  target_compile_definitions(jokes_hardening INTERFACE
                             $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
if(WIN32)
  # Windows' forms of the same: a relocatable image loaded at a random
  # address, and data that cannot run. The stack protector's and the checked
  # functions' runtime (libssp) is linked in.
  target_link_options(jokes_hardening INTERFACE -fstack-protector-strong LINKER:--dynamicbase
                                                LINKER:--nxcompat LINKER:--high-entropy-va)
else()
  target_link_options(jokes_hardening INTERFACE -pie LINKER:-z,relro LINKER:-z,now)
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
