# Installs the built program into a fresh folder and checks that it is laid
# out as a Linux installation: the program on the PATH, its help where the
# program looks for it, the menu entry (valid for desktop-file-validate), the
# file manager's service menu, the bash completion, the icon in the hicolor
# theme, the AppStream metadata, the manual page, the copyright and the
# changelog.
#   cmake -DBUILD_DIR=<build folder> -DPREFIX=<scratch folder> -DVALIDATOR=<desktop-file-validate>
#         -P install_layout.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR PREFIX VALIDATOR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} not given (desktop-file-validate is in the Debian package desktop-file-utils)")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (build the program first):\n${output}")
endif()

set(problems "")

find_program(installed_program corvane PATHS "${PREFIX}/bin" NO_DEFAULT_PATH NO_CACHE)
if(NOT installed_program)
  list(APPEND problems "no runnable bin/corvane")
endif()

set(sizes 16 24 32 48 64 128 256)
set(files share/corvane/help/index.html share/corvane/help/commandline.html share/applications/corvane.desktop
          share/kio/servicemenus/corvane-servicemenu.desktop share/bash-completion/completions/corvane
          share/icons/hicolor/scalable/apps/corvane.svg share/metainfo/org.example.corvane.metainfo.xml
          share/man/man1/corvane.1.gz share/doc/corvane/copyright share/doc/corvane/changelog.gz)
foreach(n IN LISTS sizes)
  list(APPEND files share/icons/hicolor/${n}x${n}/apps/corvane.png)
endforeach()
foreach(file IN LISTS files)
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND problems "missing ${file}")
  endif()
endforeach()

# Each PNG holds a picture of its folder's size: the signature, then the
# header chunk "IHDR" with width and height as 32-bit big-endian numbers.
foreach(n IN LISTS sizes)
  set(png "${PREFIX}/share/icons/hicolor/${n}x${n}/apps/corvane.png")
  if(EXISTS "${png}")
    math(EXPR side "${n}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "00000000" side "${side}")
    string(LENGTH "${side}" length)
    math(EXPR from "${length} - 8")
    string(SUBSTRING "${side}" ${from} 8 side)
    string(TOLOWER "${side}" side)
    file(READ "${png}" head LIMIT 24 HEX)
    if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452${side}${side}")
      list(APPEND problems "${n}x${n}/apps/corvane.png is not a ${n}x${n} PNG (starts ${head})")
    endif()
  endif()
endforeach()

set(entry "${PREFIX}/share/applications/corvane.desktop")
if(EXISTS "${entry}")
  execute_process(COMMAND "${VALIDATOR}" "${entry}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    list(APPEND problems "desktop-file-validate (${result}): ${output}")
  endif()
  # The entry starts the installed program with the files chosen in the file
  # manager, offered for any file, and shows the installed icon.
  file(STRINGS "${entry}" lines)
  foreach(line "Name=Corvane" "Exec=corvane %F" "Icon=corvane" "Terminal=false" "Categories=Utility;FileTools;"
               "MimeType=application/octet-stream;" "Exec=corvane --page autosplit %F"
               "Exec=corvane --page automerge %F")
    if(NOT line IN_LIST lines)
      list(APPEND problems "the desktop entry lacks the line ${line}")
    endif()
  endforeach()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The installation in ${PREFIX} is not complete:\n  ${text}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "installation layout checked")
