# Debian's hardening flags (dpkg-buildflags with every hardening feature on):
# fortified string and memory functions, the stack protector, format string
# checks, relocations made read-only and bound when the program starts. The
# build type still chooses the optimisation and the debug information. Not
# for the sanitizer and fuzzing builds, which bring their own instrumentation,
# nor for the Windows build: the flags are glibc's and ELF's, and the mingw-w64
# linker marks programs for address randomisation and no-execute data itself.
option(CORVANE_DEBIAN_BUILD_FLAGS "Build with Debian's hardening flags from dpkg-buildflags" ON)

if(CORVANE_DEBIAN_BUILD_FLAGS AND NOT CORVANE_SANITIZE AND NOT CORVANE_FUZZ AND NOT WIN32)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_${kind}_MAINT_STRIP=-g -O2"
                ${DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(debian_${kind} UNIX_COMMAND "${flags}")
    endforeach()
    # Fortified functions need an optimising build; a debug build leaves them out.
    foreach(flag IN LISTS debian_CPPFLAGS)
      if(flag MATCHES "^-D_FORTIFY_SOURCE")
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
      else()
        add_compile_options(${flag})
      endif()
    endforeach()
    add_compile_options(${debian_CXXFLAGS})
    add_link_options(${debian_LDFLAGS})
    message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS}")
  else()
    message(STATUS "dpkg-buildflags not found (Debian package dpkg-dev): building without Debian's hardening flags")
  endif()
endif()
