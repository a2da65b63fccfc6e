# Installed the way Debian's small engines are: the engine in games/, its book
# in share/games/tovelin/, a section-6 man page, and an xboard plugin file that
# starts the engine with its book. Only the engine itself is installed; the
# perft and bench tools and the tests stay in the build tree.
include(GNUInstallDirs)
set(TOVELIN_INSTALL_GAMESDIR "games" CACHE PATH
    "Folder of the installed engine (relative to the prefix, or absolute)")
set(TOVELIN_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATADIR}/games/tovelin" CACHE PATH
    "Folder of the installed book.txt, the engine's working folder under xboard")
set(TOVELIN_INSTALL_PLUGINDIR "${CMAKE_INSTALL_DATADIR}/games/plugins/xboard" CACHE PATH
    "Folder of xboard's engine plugin files")

install(TARGETS tovelin RUNTIME DESTINATION ${TOVELIN_INSTALL_GAMESDIR})
# The book ships from the repository's root once it is there.
install(FILES ${CMAKE_SOURCE_DIR}/book.txt DESTINATION ${TOVELIN_INSTALL_GAMEDATADIR} OPTIONAL)

# The plugin file and the man page name the installed paths. They are filled
# in at install time, so that "cmake --install --prefix DIR" names DIR; DESTDIR
# is left out of them, as it is no part of the paths on the target system.
set(tovelin_doc_out ${CMAKE_CURRENT_BINARY_DIR}/doc)
install(CODE "set(tovelin_version \"${PROJECT_VERSION}\")
  set(tovelin_games_dir \"${TOVELIN_INSTALL_GAMESDIR}\")
  set(tovelin_data_dir \"${TOVELIN_INSTALL_GAMEDATADIR}\")
  set(tovelin_plugin_dir \"${TOVELIN_INSTALL_PLUGINDIR}\")
  set(tovelin_doc_in \"${CMAKE_CURRENT_SOURCE_DIR}/doc\")
  set(tovelin_doc_out \"${tovelin_doc_out}\")")
install(CODE [[
  foreach(dir tovelin_games_dir tovelin_data_dir tovelin_plugin_dir)
    if(NOT IS_ABSOLUTE "${${dir}}")
      set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
  endforeach()
  configure_file("${tovelin_doc_in}/tovelin.eng.in" "${tovelin_doc_out}/tovelin.eng" @ONLY)
  configure_file("${tovelin_doc_in}/tovelin.6.in" "${tovelin_doc_out}/tovelin.6" @ONLY)
]])
install(FILES ${tovelin_doc_out}/tovelin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${tovelin_doc_out}/tovelin.eng DESTINATION ${TOVELIN_INSTALL_PLUGINDIR})
