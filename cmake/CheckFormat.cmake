# cmake -DROOT=<source tree> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
#
# Every C++ source of the project is as .clang-format lays it out.
set(kFolders platform resources engine graphics sound game minigames tools content tests bench)
set(files "")
foreach(folder ${kFolders})
  file(GLOB_RECURSE found "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files}
                WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "sources off the layout of .clang-format; run clang-format -i on them")
endif()
list(LENGTH files count)
message("${count} sources as .clang-format lays them out")
