# pomvella_layer(NAME [FOLDER PATH] [DEPENDS LOWER...] [EXCLUDE FILE...]) makes
# the static library pomvella_NAME of PATH/*.cpp (PATH is NAME unless given;
# the EXCLUDE files, a program's entry, stay out), linked to the layers below
# it.
#
# Headers are included as "PATH/File.h". Each layer's include folder in the
# build tree holds one entry, a link PATH to its source folder, and a library
# sees only its own folder and those of the layers it links: a header of a
# layer above (or beside) it is not found, so a wrong-way include fails to
# compile.
#
# A quoted include is looked up first beside the including file, whatever
# the include folders say, so "../character/X.h" would reach any folder on
# disk. Every layer's build therefore starts with a scan of its own files
# (cmake/IncludeClimbCheck.cmake) that refuses an include path with a ".."
# in it, naming the file and line.
function(pomvella_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "DEPENDS;EXCLUDE")
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${name})
  endif()
  set(source_folder ${PROJECT_SOURCE_DIR}/${arg_FOLDER})
  file(GLOB sources CONFIGURE_DEPENDS ${source_folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${source_folder}/*.h)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${source_folder}/${excluded})
  endforeach()
  add_library(pomvella_${name} STATIC ${sources} ${headers})

  set(include_folder ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${include_folder}/${arg_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${source_folder} ${include_folder}/${arg_FOLDER} SYMBOLIC)
  target_include_directories(pomvella_${name} PUBLIC ${include_folder})
  foreach(lower IN LISTS arg_DEPENDS)
    target_link_libraries(pomvella_${name} PUBLIC pomvella_${lower})
  endforeach()

  # The scan covers the entry files too; it runs again when a file changes.
  file(GLOB scanned CONFIGURE_DEPENDS ${source_folder}/*.cpp ${source_folder}/*.h)
  set(stamp ${PROJECT_BINARY_DIR}/include-climb-check/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${source_folder} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/IncludeClimbCheck.cmake
    DEPENDS ${scanned} ${PROJECT_SOURCE_DIR}/cmake/IncludeClimbCheck.cmake
    COMMENT "Checking ${arg_FOLDER} for includes that climb out of their folder"
    VERBATIM)
  add_custom_target(pomvella_${name}_include_check DEPENDS ${stamp})
  add_dependencies(pomvella_${name} pomvella_${name}_include_check)
endfunction()
