# Each subsystem folder (engine/core, framework/events, ...) holds a CMakeLists.txt of a few lines
# that calls zibber_subsystem(); each test folder (tests/engine/core, ...) one that calls
# zibber_test_suite(). Sources are globbed, so adding a file needs no edit of any CMake file.
# Includes are rooted at the project folder: #include "engine/core/Ref.h".

# zibber_subsystem(NAME LAYER layer [FLAT] [LINKS targets...] [NATIVE_LINKS targets...] [WEB_LINKS targets...])
# A static library of every .cpp below the calling folder (FLAT: only those in it, for a folder
# whose sub-folders are libraries of their own), aliased Zibber::NAME and joined to its layer's
# aggregate target Zibber::<layer>. LINKS are linked in every build, NATIVE_LINKS only in the
# native one, WEB_LINKS only in the browser one. Which sources build where follows one rule,
# zibber_target_sources() below.
function(zibber_subsystem name)
    cmake_parse_arguments(ARG "FLAT" "LAYER" "LINKS;NATIVE_LINKS;WEB_LINKS" ${ARGN})
    if(ARG_FLAT)
        zibber_target_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
    else()
        zibber_target_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}" RECURSE)
    endif()
    if(NOT sources)
        set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/empty_${name}.cpp")
        file(WRITE "${placeholder}" "// ${name} has no sources yet\n")
        set(sources "${placeholder}")
    endif()
    add_library(${name} STATIC ${sources})
    add_library(Zibber::${name} ALIAS ${name})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC Zibber::options ${ARG_LINKS})
    if(ZIBBER_WEB)
        target_link_libraries(${name} PUBLIC ${ARG_WEB_LINKS})
    else()
        target_link_libraries(${name} PUBLIC ${ARG_NATIVE_LINKS})
    endif()
    if(ARG_LAYER)
        set_property(GLOBAL APPEND PROPERTY ZIBBER_LAYER_${ARG_LAYER} ${name})
    endif()
endfunction()

# zibber_target_sources(OUT folder [RECURSE]): the .cpp files of `folder` for this build's target.
# The one rule of the browser build: a file X.web.cpp is the browser form of the X.cpp beside it.
# The browser build compiles X.web.cpp in place of X.cpp; the native build never compiles a
# .web.cpp file. A .web.cpp without an X.cpp beside it is browser-only code.
function(zibber_target_sources out folder)
    cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE all CONFIGURE_DEPENDS "${folder}/*.cpp")
    else()
        file(GLOB all CONFIGURE_DEPENDS "${folder}/*.cpp")
    endif()
    set(chosen "")
    foreach(file IN LISTS all)
        if(file MATCHES "\\.web\\.cpp$")
            if(ZIBBER_WEB)
                list(APPEND chosen "${file}")
            endif()
            continue()
        endif()
        string(REGEX REPLACE "\\.cpp$" ".web.cpp" browserForm "${file}")
        if(ZIBBER_WEB AND EXISTS "${browserForm}")
            continue()
        endif()
        list(APPEND chosen "${file}")
    endforeach()
    set(${out} "${chosen}" PARENT_SCOPE)
endfunction()

# zibber_layer(NAME): the aggregate INTERFACE target of every subsystem that named this layer.
function(zibber_layer name)
    get_property(members GLOBAL PROPERTY ZIBBER_LAYER_${name})
    add_library(${name} INTERFACE)
    add_library(Zibber::${name} ALIAS ${name})
    target_link_libraries(${name} INTERFACE ${members})
endfunction()

# zibber_test_suite(NAME [LINKS targets...])
# A GoogleTest program tests_NAME of every .cpp below the calling folder, run through CTest.
function(zibber_test_suite name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        return()
    endif()
    set(target tests_${name})
    add_executable(${target} ${sources} "${PROJECT_SOURCE_DIR}/tests/support/OwnDataFolder.cpp")
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    # Absolute folders, so a test finds its files from any working folder (__FILE__ may be
    # relative to the build folder): the shipped resources, and the suite's own fixtures folder.
    target_compile_definitions(${target} PRIVATE
        ZIBBER_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
        ZIBBER_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    # Preferences and other data files of the tests stay in the build tree, never the user's;
    # each test process takes a folder of its own below this one (tests/support/OwnDataFolder.cpp).
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
        ENVIRONMENT "ZIBBER_DATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/data")
endfunction()

# zibber_add_subsystem_dirs(pattern...): add_subdirectory for every folder matching a pattern
# that holds a CMakeLists.txt; in the browser build, less the folders of ZIBBER_NATIVE_ONLY_DIRS.
function(zibber_add_subsystem_dirs)
    foreach(pattern IN LISTS ARGN)
        file(GLOB lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${pattern}/CMakeLists.txt")
        list(SORT lists)
        foreach(list_file IN LISTS lists)
            get_filename_component(dir "${list_file}" DIRECTORY)
            file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${dir}")
            if(ZIBBER_WEB AND relative IN_LIST ZIBBER_NATIVE_ONLY_DIRS)
                continue()
            endif()
            add_subdirectory("${dir}")
        endforeach()
    endforeach()
endfunction()
