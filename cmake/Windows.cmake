# The Windows program: velmora.exe with its icon and version resource, the
# sample question program with one small crv.exe per question folder, and a
# complete program folder in build-win/velmora (Qt's DLLs and plug-ins, the
# MinGW runtime, pictures, demo bank). Pictures, icon and bank are made by
# the tools of a native build of this tree, which run on the build machine.
set(VELMORA_HOST_TOOLS "" CACHE PATH "A native build of this tree (its velmora-artwork and velmora-demobank)")
set(HOST_ARTWORK ${VELMORA_HOST_TOOLS}/tools/artwork/velmora-artwork)
set(HOST_DEMOBANK ${VELMORA_HOST_TOOLS}/tools/demobank/velmora-demobank)
if(NOT EXISTS ${HOST_ARTWORK} OR NOT EXISTS ${HOST_DEMOBANK})
  message(FATAL_ERROR "VELMORA_HOST_TOOLS must name a native build of this tree (scripts/windows.sh sets it)")
endif()

enable_language(RC)
set_target_properties(velmora PROPERTIES WIN32_EXECUTABLE TRUE)
set(VELMORA_ICON ${CMAKE_BINARY_DIR}/velmora.ico)
add_custom_command(
  OUTPUT ${VELMORA_ICON}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${HOST_ARTWORK} --icon ${VELMORA_ICON}
  DEPENDS ${HOST_ARTWORK}
  VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/cmake/velmora.rc.in ${CMAKE_BINARY_DIR}/velmora.rc @ONLY)
target_sources(velmora PRIVATE ${CMAKE_BINARY_DIR}/velmora.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/velmora.rc PROPERTIES OBJECT_DEPENDS ${VELMORA_ICON})

add_subdirectory(simulation)

# Pictures and the demo bank with its question folders.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/images.stamp
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${HOST_ARTWORK} ${VELMORA_STAGE}/images
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/images.stamp
  DEPENDS ${HOST_ARTWORK}
  VERBATIM)
add_custom_target(stage_images ALL DEPENDS ${CMAKE_BINARY_DIR}/images.stamp)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/bank.stamp
  COMMAND ${HOST_DEMOBANK} --out ${VELMORA_STAGE} --force --launcher $<TARGET_FILE:crv>
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/bank.stamp
  DEPENDS ${HOST_DEMOBANK} crv
  VERBATIM)
add_custom_target(stage_bank ALL DEPENDS ${CMAKE_BINARY_DIR}/bank.stamp)

# What the programs load at run time, beside them: Qt's DLLs, the plug-ins
# in Qt's own folder layout, the MinGW runtime.
get_filename_component(QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(VELMORA_WINDOWS_DLLS Qt6Core Qt6Gui Qt6Widgets Qt6Sql Qt6Network libgcc_s_seh-1 libstdc++-6 libwinpthread-1)
set(VELMORA_WINDOWS_PLUGINS platforms/qwindows sqldrivers/qsqlite imageformats/qjpeg imageformats/qico
  imageformats/qgif styles/qwindowsvistastyle tls/qschannelbackend)
set(runtime_commands)
foreach(dll ${VELMORA_WINDOWS_DLLS})
  list(APPEND runtime_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QT_PREFIX}/bin/${dll}.dll ${VELMORA_STAGE}/)
endforeach()
foreach(plugin ${VELMORA_WINDOWS_PLUGINS})
  get_filename_component(kind ${plugin} DIRECTORY)
  list(APPEND runtime_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_STAGE}/${kind}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QT_PREFIX}/plugins/${plugin}.dll ${VELMORA_STAGE}/${kind}/)
endforeach()
add_custom_target(stage_runtime ALL ${runtime_commands} VERBATIM)
