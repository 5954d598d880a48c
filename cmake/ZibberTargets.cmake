# Each subsystem folder (engine/core, framework/events, ...) holds a CMakeLists.txt of a few lines
# that calls zibber_subsystem(); each test folder (tests/engine/core, ...) one that calls
# zibber_test_suite(). Sources are globbed, so adding a file needs no edit of any CMake file.
# Includes are rooted at the project folder: #include "engine/core/Ref.h".

# zibber_subsystem(NAME LAYER layer [FLAT] [LINKS targets...])
# A static library of every .cpp below the calling folder (FLAT: only those in it, for a folder
# whose sub-folders are libraries of their own), aliased Zibber::NAME and joined to its layer's
# aggregate target Zibber::<layer>.
function(zibber_subsystem name)
    cmake_parse_arguments(ARG "FLAT" "LAYER" "LINKS" ${ARGN})
    if(ARG_FLAT)
        file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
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
    if(ARG_LAYER)
        set_property(GLOBAL APPEND PROPERTY ZIBBER_LAYER_${ARG_LAYER} ${name})
    endif()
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
    target_compile_definitions(${target} PRIVATE
        ZIBBER_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
    # Preferences and other data files of the tests stay in the build tree, never the user's;
    # each test process takes a folder of its own below this one (tests/support/OwnDataFolder.cpp).
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
        ENVIRONMENT "ZIBBER_DATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/data")
endfunction()

# zibber_add_subsystem_dirs(pattern...): add_subdirectory for every folder matching a pattern
# that holds a CMakeLists.txt.
function(zibber_add_subsystem_dirs)
    foreach(pattern IN LISTS ARGN)
        file(GLOB lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${pattern}/CMakeLists.txt")
        list(SORT lists)
        foreach(list_file IN LISTS lists)
            get_filename_component(dir "${list_file}" DIRECTORY)
            add_subdirectory("${dir}")
        endforeach()
    endforeach()
endfunction()
