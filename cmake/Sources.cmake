# Each subsystem folder contributes every source it holds; adding a file needs
# no edit here.
set(ZENTAVO_SUBSYSTEMS core engine lookandfeel editor)
set(ZENTAVO_SOURCES "")
foreach(dir IN LISTS ZENTAVO_SUBSYSTEMS)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND ZENTAVO_SOURCES ${_src})
endforeach()
