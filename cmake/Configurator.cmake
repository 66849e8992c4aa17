# Helpers that give every folder the same shape: one static library, one
# test binary registered with CTest, Qt headers precompiled.
#
# The precompiled headers are built once per build folder, by two small
# targets below, and every library and test binary reuses them: one for
# product code (Qt and the standard library) and one for test code (the same
# plus GoogleTest, whose macros product code must not see). A compiler only
# takes a precompiled header made with the same options, so this file must be
# included after the project-wide compile options are set, and no folder may
# add compile options of its own to these targets; -Winvalid-pch with -Werror
# turns a mismatch into a build error instead of a silent slow build.

set(CONFIGURATOR_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList>
  <QtCore/QObject> <QtGui/QColor> <QtGui/QPainter> <QtGui/QImage> <QtGui/QFont>
  <QtWidgets/QWidget>
  <functional> <memory> <string> <vector>)

# configurator_pch_owner(NAME HEADERS... [LINK targets...]) makes the target
# NAME whose only job is to build the precompiled header of HEADERS.
function(configurator_pch_owner name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINK;OPTIONS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Owns the shared precompiled header.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

configurator_pch_owner(configurator_pch
  HEADERS ${CONFIGURATOR_PCH_HEADERS}
  LINK Qt6::Core Qt6::Gui Qt6::Widgets
  OPTIONS ${CONFIGURATOR_PRODUCT_OPTIONS})
configurator_pch_owner(configurator_test_pch
  HEADERS ${CONFIGURATOR_PCH_HEADERS} <gtest/gtest.h>
  LINK Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest)

# configurator_library(NAME SOURCES... [DEPENDS targets...])
function(configurator_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE ${CONFIGURATOR_PRODUCT_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM configurator_pch)
endfunction()

# configurator_tests(NAME SOURCES... [DEPENDS targets...])
function(configurator_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest ${ARG_DEPENDS})
  target_precompile_headers(${name} REUSE_FROM configurator_test_pch)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp"
    TIMEOUT 600)
endfunction()

# configurator_test_parts(NAME PARTS COMMAND command...) runs the CTest entry
# NAME as PARTS entries side by side, so that no one long binary holds the
# end of a run: gtest's sharding gives each entry every PARTS-th of the
# cases NAME runs. NAME keeps the first part, NAME_2 .. NAME_<PARTS> run the
# others with NAME's environment, time limit and cost. COMMAND is NAME's command.
function(configurator_test_parts name parts)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  configurator_entry_parts(${name} ${parts} "GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=@INDEX@" ${ARG_COMMAND})
endfunction()

# configurator_locale_parts(NAME PARTS COMMAND command...) runs the locale
# sweep NAME (every locale, CONFIGURATOR_ALL_LOCALES=1) as PARTS entries,
# each with every PARTS-th locale (tests/support/LocaleChildren.h).
function(configurator_locale_parts name parts)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  configurator_entry_parts(${name} ${parts} "CONFIGURATOR_LOCALE_PART=@PART@/${parts}" ${ARG_COMMAND})
endfunction()

# Gives the entry NAME the part's environment PART_ENVIRONMENT (@PART@ the
# part from 1, @INDEX@ from 0) and adds NAME_2 .. NAME_<PARTS>, each running
# COMMAND with NAME's environment, time limit and cost and its own part's.
function(configurator_entry_parts name parts part_environment)
  get_test_property(${name} ENVIRONMENT environment)
  get_test_property(${name} TIMEOUT timeout)
  get_test_property(${name} COST cost)
  foreach(part RANGE 1 ${parts})
    math(EXPR index "${part} - 1")
    string(REPLACE "@PART@" "${part}" own "${part_environment}")
    string(REPLACE "@INDEX@" "${index}" own "${own}")
    if(part EQUAL 1)
      set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${own})
      continue()
    endif()
    add_test(NAME ${name}_${part} COMMAND ${ARGN})
    set_tests_properties(${name}_${part} PROPERTIES TIMEOUT ${timeout})
    if(cost)
      set_tests_properties(${name}_${part} PROPERTIES COST ${cost})
    endif()
    set_property(TEST ${name}_${part} PROPERTY ENVIRONMENT ${environment} ${own})
  endforeach()
endfunction()
