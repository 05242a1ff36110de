# Sources compiled in batches ("unity" builds).
#
# Reading the framework's headers is most of what compiling one of our
# sources costs (about five of six seconds for a small one), and it was paid
# once per source, in each of the three configurations the test command
# builds. A batch of sources compiled as one reads them once.
#
#   zentavo_batch_sources(<target> [EXCLUDE <regex>...])
#       compiles <target>'s own sources in batches; the framework's module
#       sources (which set their own options before including their headers)
#       and the sources matching an EXCLUDE pattern are compiled one by one.
#       Call it in the folder that defines <target> (source properties are
#       per folder).
#
# Sources in one batch share a translation unit: helpers in unnamed
# namespaces need names that no other source of the target uses.

function(zentavo_batch_sources target)
    cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A class of one source deriving from a file-local class (a test fixture
    # in an unnamed namespace) is reported once it shares a translation unit
    # with the batch's file; in a batch that says nothing about the code.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)

    # The module sources reach a target through the framework's interface
    # targets, by these paths.
    file(GLOB framework_sources ${JUCE_MODULES_DIR}/*/*.cpp)
    set_property(SOURCE ${framework_sources} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)

    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        foreach(pattern IN LISTS arg_EXCLUDE)
            if(source MATCHES "${pattern}")
                set_property(SOURCE ${source} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endforeach()
endfunction()
