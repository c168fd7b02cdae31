# cmake -DFOLDER=... -DROOT=... -DSTAMP=... -P IncludeClimbCheck.cmake
#
# Fails when a C++ file of FOLDER includes a path with a ".." in it: such an
# include is found beside the including file on disk, past the include
# folders that keep each layer to the layers it links. Writes STAMP when the
# folder is clean.
file(GLOB files ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(faults 0)
foreach(file IN LISTS files)
  # One list item a line: the characters that CMake's lists treat specially
  # are taken out first, so that every line counts once.
  file(READ ${file} text)
  string(REGEX REPLACE "[][;]" "_" text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
      set(included "${CMAKE_MATCH_1}")
      if(included MATCHES "(^|/)\\.\\.(/|$)")
        file(RELATIVE_PATH shown ${ROOT} ${file})
        # One whole line a fault, as compilers print theirs.
        message(NOTICE "${shown}:${number}: #include \"${included}\" climbs out of its folder; "
                       "include it by its layer's path from a layer this one links")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${FOLDER}: ${faults} include(s) climb out of the folder")
endif()
file(TOUCH ${STAMP})
