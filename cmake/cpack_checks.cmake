# Read by cpack before it makes a package.
if(CPACK_PACKAGE_CONTACT STREQUAL "")
  message(FATAL_ERROR "The package has no maintainer. Name yourself when configuring the "
                      "build: cmake -DJOKES_MAINTAINER=\"Your Name <you@example.org>\" ...")
endif()
