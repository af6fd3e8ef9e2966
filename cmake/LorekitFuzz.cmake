# Fuzz targets for the readers of story files, one per reader: fuzz/<name>_fuzz.cpp.
#
#   lorekit_fuzz_target(<name> LAYERS <layer>... [SOURCES <extra source>...])
#
# With LOREKIT_FUZZ=ON (clang) each is a libFuzzer binary; otherwise it replays the files
# given on its command line, and a test replays its committed corpus fuzz/corpus/<name>.
# Every target is added to lorekit_fuzz_targets, which builds them all.

add_custom_target(lorekit_fuzz_targets)

function(lorekit_fuzz_target name)
  cmake_parse_arguments(FUZZ "" "" "LAYERS;SOURCES" ${ARGN})
  set(target lorekit_fuzz_${name})
  add_executable(${target} ${PROJECT_SOURCE_DIR}/fuzz/${name}_fuzz.cpp
                           ${PROJECT_SOURCE_DIR}/fuzz/fuzz_target.cpp ${FUZZ_SOURCES})
  lorekit_link_layers(${target} ${FUZZ_LAYERS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  if(LOREKIT_FUZZ)
    target_compile_definitions(${target} PRIVATE LOREKIT_LIBFUZZER)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  endif()
  add_dependencies(lorekit_fuzz_targets ${target})
  add_test(NAME FuzzCorpus.${name}
           COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(FuzzCorpus.${name} PROPERTIES TIMEOUT 120)
endfunction()
