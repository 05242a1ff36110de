find_package(JUCE 7.0.5 CONFIG REQUIRED)

# The VST2 wrapper is compiled against the FST interface headers; this folder
# maps the header names the framework includes onto them.
juce_set_vst2_sdk_path(${CMAKE_SOURCE_DIR}/plugin/vst2-fst)

find_package(PkgConfig REQUIRED)
# The distribution's framework build uses the system codec and image
# libraries (FLAC, Ogg Vorbis, PNG, JPEG, zlib) and leaves them to the linker.
pkg_check_modules(ZENTAVO_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)
