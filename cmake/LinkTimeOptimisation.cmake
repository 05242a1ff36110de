# Link-time optimisation for the shipped modules only.
#
# The shared code (the plug-in's sources and the framework modules it compiles)
# is built once per configuration. In Release its objects carry both the
# optimiser's intermediate code and ordinary machine code ("fat" objects):
#   - the VST3 and VST2 modules link them with LTO, partitioned and run on
#     every core (-flto=auto) rather than one serial job per module;
#   - tests, benchmarks and tools link the ordinary machine code and skip the
#     whole-program pass, which otherwise re-optimised the entire framework once
#     for every executable.
#
#   zentavo_lto_shared_code(<target>)  compile <target>'s sources as fat objects
#   zentavo_lto_module(<target>)       compile and link a shipped module with LTO
#   zentavo_lto_plain_links(<target>)  whatever links <target> (an interface
#                                      target) links the machine code: the
#                                      objects record -flto, so without -fno-lto
#                                      the linker would run the whole LTO pass

set(ZENTAVO_LTO_CONFIGS Release)

function(zentavo_lto_shared_code target)
    target_compile_options(${target} PRIVATE
        "$<$<CONFIG:${ZENTAVO_LTO_CONFIGS}>:-flto=auto;-ffat-lto-objects>")
endfunction()

function(zentavo_lto_module target)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:${ZENTAVO_LTO_CONFIGS}>:-flto=auto>")
    target_link_options(${target} PRIVATE "$<$<CONFIG:${ZENTAVO_LTO_CONFIGS}>:-flto=auto>")
endfunction()

function(zentavo_lto_plain_links target)
    target_link_options(${target} INTERFACE "$<$<CONFIG:${ZENTAVO_LTO_CONFIGS}>:-fno-lto>")
endfunction()
