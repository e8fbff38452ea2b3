# cmake -DROOT=<source tree> -P CheckIncludeDirection.cmake
#
# Every library folder includes only from itself and from the folders below it, and nothing above
# platform/ includes the system's headers (SDL, X11, POSIX, libjpeg, Ogg Vorbis). Each line of
# kLevels is "folder level"; a folder may include another only of a lower level. The tests and
# benchmarks sit on top of everything and are not checked; content/ holds build-time tools.
set(kLevels
  "platform 0"
  "engine/base 1"
  "graphics 2"
  "sound 2"
  "engine/data 3"
  "engine/ui 4"
  "engine/core 5"
  "game 6"
  "minigames 7"
  "tools 8")
set(kSystemHeaders
  "^(SDL|SDL2/|X11/|sys/|jpeglib|jerror|jconfig|jmorecfg|vorbis/|ogg/)"
  "^(unistd|pthread|dlfcn|fcntl|dirent|poll|termios|signal|spawn|libgen|pwd|sched|semaphore|syslog|glob|fnmatch)\\.h$"
  "^(netinet|arpa)/")

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source tree>")
endif()

set(folders "")
foreach(entry ${kLevels})
  string(REPLACE " " ";" pair "${entry}")
  list(GET pair 0 folder)
  list(GET pair 1 level)
  set(level_${folder} ${level})
  list(APPEND folders ${folder})
endforeach()

# The folder an include names: its first part, or its first two below engine/.
function(include_folder path out)
  string(REGEX MATCH "^engine/[^/]+" folder "${path}")
  if(NOT folder)
    string(REGEX MATCH "^[^/]+" folder "${path}")
  endif()
  # The executable's resources are compiled into the platform library.
  if(folder STREQUAL "resources")
    set(folder platform)
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(folder ${folders})
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH name "${ROOT}" "${file}")
    # The executable's entry lives beside the game but is no part of its library: it joins the
    # mini-games to the game, so it sits above every library.
    if(name STREQUAL "game/main.cpp")
      continue()
    endif()
    foreach(line ${lines})
      string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" _ "${line}")
      set(target "${CMAKE_MATCH_1}")
      if(line MATCHES "<" AND NOT folder STREQUAL "platform")
        foreach(pattern ${kSystemHeaders})
          if(target MATCHES "${pattern}")
            message("${name}: includes the system header <${target}>, which only platform/ may")
            math(EXPR faults "${faults} + 1")
          endif()
        endforeach()
      elseif(line MATCHES "\"" AND target MATCHES "/")
        include_folder("${target}" other)
        if(DEFINED level_${other} AND NOT other STREQUAL folder
           AND NOT level_${other} LESS level_${folder})
          message("${name}: includes \"${target}\", but ${other}/ is not below ${folder}/")
          math(EXPR faults "${faults} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the direction of the libraries")
endif()
message("every include points down")
