# The code's layers, each an object library of the sources in its folders.
#
#   lorekit_layer(<target> DIRS <folder under src>... [EXCLUDE <folder or file>...]
#                 [PUBLIC <dependency>...] [PRIVATE <dependency>...])
#
# Object libraries keep every object file, so the classes' self-registration in static
# initialisers is always linked. Their objects reach only the targets that link them
# directly: a program links every layer it uses (see lorekit_link_layers).

function(lorekit_layer target)
  cmake_parse_arguments(LAYER "" "" "DIRS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS LAYER_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/src/${dir}(/|$)")
  endforeach()
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${LAYER_PUBLIC} PRIVATE ${LAYER_PRIVATE})
  # The include check runs before any layer compiles, so a wrong include fails the build.
  add_dependencies(${target} lorekit_layer_check)
endfunction()

# Links the objects of the given layers into a program.
function(lorekit_link_layers target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# Fails the configuration if `target` or anything it links, directly or through other
# targets, is one of `forbidden`.
function(lorekit_forbid_links target)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      foreach(bad IN LISTS ARGN)
        if(link STREQUAL bad)
          message(FATAL_ERROR "${target} must not link ${bad} (it comes through ${current})")
        endif()
      endforeach()
      if(link AND NOT link MATCHES "^-")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
endfunction()
