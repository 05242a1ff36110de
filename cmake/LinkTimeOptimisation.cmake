# Link-time optimisation for the shipped modules only.
#
# The shared code (the plug-in's sources and the framework modules it compiles)
# is built once per configuration. In Release the objects of our own sources
# carry both the optimiser's intermediate code and ordinary machine code
# ("fat" objects):
#   - the VST3 and VST2 modules link them with LTO, partitioned and run on
#     every core (-flto=auto) rather than one serial job per module;
#   - tests, benchmarks and tools link the ordinary machine code and skip the
#     whole-program pass, which otherwise re-optimised the entire framework once
#     for every executable.
# The framework's general modules (everything but the plug-in wrappers, which
# the modules compile themselves) are ordinary machine code only: the audio
# path reaches them through their headers, which our sources compile, and
# carrying them into the whole-program pass made every module's link
# re-optimise the entire framework (the longest steps of the Release build,
# and links are never cached).
#
#   zentavo_lto_shared_code(<target>)  compile <target>'s sources as fat objects
#                                      (the framework's general modules, from
#                                      every target of the calling folder, as
#                                      ordinary objects)
#   zentavo_lto_module(<target>)       compile and link a shipped module with LTO
#   zentavo_lto_plain_links(<target>)  whatever links <target> (an interface
#                                      target) links the machine code: the
#                                      objects record -flto, so without -fno-lto
#                                      the linker would run the whole LTO pass
#   zentavo_lto_executable(<target>)   an executable that links <target> above
#                                      but measures the shipped code (the
#                                      benchmarks): linked with LTO as well

set(ZENTAVO_LTO_CONFIGS Release)

function(zentavo_lto_shared_code target)
    target_compile_options(${target} PRIVATE
        "$<$<CONFIG:${ZENTAVO_LTO_CONFIGS}>:-flto=auto;-ffat-lto-objects>")

    # Source options come after the target's, so -fno-lto wins for these.
    file(GLOB framework_sources ${JUCE_MODULES_DIR}/*/*.cpp)
    list(FILTER framework_sources EXCLUDE REGEX "/juce_audio_plugin_client/")
    set_property(SOURCE ${framework_sources} APPEND PROPERTY COMPILE_OPTIONS
        "$<$<CONFIG:${ZENTAVO_LTO_CONFIGS}>:-fno-lto>")
endfunction()

function(zentavo_lto_module target)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:${ZENTAVO_LTO_CONFIGS}>:-flto=auto>")
    target_link_options(${target} PRIVATE "$<$<CONFIG:${ZENTAVO_LTO_CONFIGS}>:-flto=auto>")
endfunction()

function(zentavo_lto_plain_links target)
    target_link_options(${target} INTERFACE
        "$<$<AND:$<CONFIG:${ZENTAVO_LTO_CONFIGS}>,$<NOT:$<BOOL:$<TARGET_PROPERTY:ZENTAVO_LTO_LINK>>>>:-fno-lto>")
endfunction()

function(zentavo_lto_executable target)
    set_target_properties(${target} PROPERTIES ZENTAVO_LTO_LINK ON)
    zentavo_lto_module(${target})
endfunction()
