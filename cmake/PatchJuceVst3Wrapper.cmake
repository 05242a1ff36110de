# JUCE 7.0.5's VST3 wrapper trusts the 64-bit size field of the private-data
# trailer it appends to the state chunk: one damaged byte there makes
# JuceVST3Component::setStateInformation read far outside the chunk and crash
# the host before the processor sees the state. The Debian package ships the
# framework as source, so the VST3 wrapper is compiled from a copy of its
# module files that this script patches with a bounds check at configure
# time. Nothing of the framework is kept in the repository.
#
# zentavo_patch_juce_vst3_wrapper() must run after find_package(JUCE) and
# before juce_add_plugin() links the VST3 wrapper target.

function(zentavo_patch_juce_vst3_wrapper)
    if(NOT TARGET juce_audio_plugin_client_VST3)
        message(FATAL_ERROR "JUCE's VST3 wrapper target is missing; call after find_package(JUCE)")
    endif()

    set(module_src "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set(module_dst "${CMAKE_BINARY_DIR}/patched_juce/juce_audio_plugin_client")
    set(wrapper_src "${module_src}/VST3/juce_VST3_Wrapper.cpp")
    set(wrapper_dst "${module_dst}/VST3/juce_VST3_Wrapper.cpp")

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${wrapper_src}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")

    file(REMOVE_RECURSE "${module_dst}")
    file(COPY "${module_src}/VST3" "${module_src}/utility"
              "${module_src}/juce_audio_plugin_client_VST3.cpp"
         DESTINATION "${module_dst}")

    file(READ "${wrapper_src}" wrapper)
    string(REPLACE "\r\n" "\n" wrapper "${wrapper}")

    set(anchor [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
]=])

    set(replacement [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // Zentavo patch: the trailer is [int64 0][private data][int64 size][identifier].
                // A size that does not fit the chunk, or a missing zero marker, means there
                // is no private data: the chunk is handed on whole.
                const auto trailerBytes = (uint64) (jucePrivDataIdentifierSize + 2 * sizeof (uint64));
                bool trailerFits = size >= trailerBytes && privateDataSize <= size - trailerBytes;

                if (trailerFits)
                {
                    uint64 marker = 1;
                    std::memcpy (&marker, buffer + (size_t) (size - trailerBytes - privateDataSize), sizeof (uint64));
                    trailerFits = (marker == 0);
                }

                if (trailerFits)
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                    if (privateDataSize > 0)
                        setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                    size -= sizeof (uint64);
                }
]=])

    string(FIND "${wrapper}" "${anchor}" anchor_pos)
    if(anchor_pos EQUAL -1)
        message(FATAL_ERROR "VST3 wrapper patch: the expected code was not found in ${wrapper_src}; "
                            "check the patch against this JUCE version")
    endif()

    string(REPLACE "${anchor}" "${replacement}" wrapper "${wrapper}")
    file(WRITE "${wrapper_dst}" "${wrapper}")

    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    set(patched_sources)
    set(replaced FALSE)
    foreach(source IN LISTS sources)
        if(source MATCHES "juce_audio_plugin_client_VST3\\.cpp$")
            list(APPEND patched_sources "${module_dst}/juce_audio_plugin_client_VST3.cpp")
            set(replaced TRUE)
        else()
            list(APPEND patched_sources "${source}")
        endif()
    endforeach()

    if(NOT replaced)
        message(FATAL_ERROR "VST3 wrapper patch: juce_audio_plugin_client_VST3.cpp is not a source of the wrapper target")
    endif()

    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${patched_sources}")
    message(STATUS "VST3 wrapper: private-data trailer bounds check patched in")
endfunction()
