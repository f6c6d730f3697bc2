# The Debian package (cpack -G DEB): the program folder under /opt/velmora,
# made afresh at install time (a clean demo bank, never the build tree's
# used one), the command in /usr/bin and what the desktop needs to list it.
set(VELMORA_OPT opt/velmora)
set(PACKAGING ${CMAKE_SOURCE_DIR}/installer/linux)
set(PACKAGE_BUILD ${CMAKE_BINARY_DIR}/package-files)

install(TARGETS velmora DESTINATION ${VELMORA_OPT})
install(TARGETS velmora-question DESTINATION ${VELMORA_OPT}/crvq)
install(CODE "
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VELMORA_OPT}\")
  execute_process(COMMAND $<TARGET_FILE:velmora-demobank> --out \${folder} --force
                  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                          $<TARGET_FILE:velmora-artwork> \${folder}/images COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                          $<TARGET_FILE:velmora-artwork> --hicolor
                          \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/share/icons/hicolor COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin)
  file(CREATE_LINK /${VELMORA_OPT}/velmora \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin/velmora SYMBOLIC)
")

# Man page and changelog compressed without a time stamp, as Debian wants.
configure_file(${PACKAGING}/velmora.1 ${PACKAGE_BUILD}/velmora.1 @ONLY)
configure_file(${PACKAGING}/changelog ${PACKAGE_BUILD}/changelog @ONLY)
configure_file(${PACKAGING}/cn.velmora.velmora.metainfo.xml ${PACKAGE_BUILD}/cn.velmora.velmora.metainfo.xml @ONLY)
foreach(page velmora.1 changelog)
  add_custom_command(
    OUTPUT ${PACKAGE_BUILD}/${page}.gz
    COMMAND gzip -9nkf ${PACKAGE_BUILD}/${page}
    DEPENDS ${PACKAGE_BUILD}/${page}
    VERBATIM)
  list(APPEND package_pages ${PACKAGE_BUILD}/${page}.gz)
endforeach()
add_custom_target(package_files ALL DEPENDS ${package_pages})

install(FILES ${PACKAGE_BUILD}/velmora.1.gz DESTINATION usr/share/man/man1)
install(FILES ${PACKAGE_BUILD}/changelog.gz ${PACKAGING}/copyright DESTINATION usr/share/doc/velmora)
install(FILES ${PACKAGING}/cn.velmora.velmora.desktop DESTINATION usr/share/applications)
install(FILES ${PACKAGE_BUILD}/cn.velmora.velmora.metainfo.xml DESTINATION usr/share/metainfo)
install(FILES ${PACKAGING}/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Velmora <support@velmora.cn>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practice and mock exams for the Excel 2003 module")
set(CPACK_PACKAGE_DESCRIPTION "Velmora prepares candidates for the Excel 2003 module of the national
computer-application examination for professional titles: chapter practice
in a simulated spreadsheet, favourites, an error book and timed mock exams
that imitate the examination client.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.velmora.cn/)
# Libraries found by dpkg-shlibdeps; what Qt loads at run time it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
