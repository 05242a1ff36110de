# Sources compiled in batches.
#
# Reading the framework's headers is most of what compiling one of our
# sources costs (about five of six seconds for a small one), and it was paid
# once per source, in each of the three configurations the test command
# builds. A batch of sources compiled as one reads them once.
#
#   zentavo_batch_sources(<target> [EXCLUDE <regex>...])
#       compiles <target>'s own .cpp sources in batches of eight, in the
#       order the target lists them; the sources matching an EXCLUDE pattern (and
#       the framework's module sources, which a target does not list) are
#       compiled one by one. Call it in the folder that defines <target>
#       (source properties are per folder), and exclude a source that another
#       target of that folder compiles too: a batched source is no longer
#       compiled by itself there either.
#
# CMake's own unity builds name each source by its absolute path, so
# a fresh checkout elsewhere missed the compiler cache for every batch; these
# batch files name them relative to the batch, and read alike in every
# checkout with the same layout.
#
# Sources in one batch share a translation unit: helpers in unnamed
# namespaces need names that no other source of the batch uses. A new source
# moves the later ones into other batches; where that brings two clashing
# file-local names together, rename one or compile its source alone.

set(ZENTAVO_BATCH_SIZE 8)

function(zentavo_batch_sources target)
    cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})

    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")

    set(members "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        set(excluded FALSE)
        foreach(pattern IN LISTS arg_EXCLUDE)
            if(path MATCHES "${pattern}")
                set(excluded TRUE)
            endif()
        endforeach()
        if(NOT excluded)
            list(APPEND members "${path}")
        endif()
    endforeach()

    set(batches "")
    set(content "")
    set(count 0)
    list(LENGTH members remaining)
    foreach(path IN LISTS members)
        file(RELATIVE_PATH relative "${batch_dir}" "${path}")
        string(APPEND content "#include \"${relative}\"\n")
        # Compiled through its batch only (its edits still rebuild the batch).
        set_property(SOURCE "${path}" PROPERTY HEADER_FILE_ONLY ON)
        math(EXPR count "${count} + 1")
        math(EXPR remaining "${remaining} - 1")
        if(count EQUAL ZENTAVO_BATCH_SIZE OR remaining EQUAL 0)
            list(LENGTH batches index)
            set(batch "${batch_dir}/batch_${index}.cpp")
            # Rewritten only when its list changes, so a new configure run
            # rebuilds nothing.
            file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}" @ONLY)
            list(APPEND batches "${batch}")
            set(content "")
            set(count 0)
        endif()
    endforeach()

    target_sources(${target} PRIVATE ${batches})
    # A class of one source deriving from a file-local class (a test fixture
    # in an unnamed namespace) is reported once it shares a translation unit
    # with the batch's file; in a batch that says nothing about the code.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
