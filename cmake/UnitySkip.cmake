# Sources that stay out of the unity batches, because they define names of
# their own (helpers, constants, test fixtures in an anonymous namespace) that
# another source of the same target defines too. A batch is one translation
# unit, so two such sources cannot share one. Paths are from the project root.
#
# A new clash shows as a redefinition error in a unity build; rename the
# helper or list the source here.
set(CONFIGURATOR_UNITY_SKIP
)

# Marks the sources for every target of the build: a source file property is
# seen only by the targets of the folder that sets it.
function(configurator_apply_unity_skip)
  set(targets "")
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(here DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${here})
    list(APPEND folders ${below})
  endwhile()
  list(TRANSFORM CONFIGURATOR_UNITY_SKIP PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  if(sources)
    set_source_files_properties(${sources} TARGET_DIRECTORY ${targets}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
