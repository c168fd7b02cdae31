# pomvella_layer(NAME [DEPENDS LOWER...]) makes the static library pomvella_NAME
# of NAME/*.cpp, linked to the layers below it.
#
# Headers are included as "NAME/File.h". Each layer's include folder in the
# build tree holds one entry, a link named NAME to its source folder, and a
# library sees only its own folder and those of the layers it links: a header
# of a layer above (or beside) it is not found, so a wrong-way include fails
# to compile.
function(pomvella_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  add_library(pomvella_${name} STATIC ${sources})
  set(include_folder ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${include_folder})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${include_folder}/${name} SYMBOLIC)
  target_include_directories(pomvella_${name} PUBLIC ${include_folder})
  foreach(lower IN LISTS arg_DEPENDS)
    target_link_libraries(pomvella_${name} PUBLIC pomvella_${lower})
  endforeach()
endfunction()
