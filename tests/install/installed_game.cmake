# Installs the build into a scratch prefix, checks that the desktop finds what it needs
# there, and plays the installed game headless for a few frames from that prefix.
# Run by ctest: cmake -DBUILD= -DPREFIX= -DAPP_ID= -DBINDIR= -DDATADIR= -DICON_SIZES= -P this
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

set(expected
  ${BINDIR}/krewz
  ${DATADIR}/krewz/resources/fonts/Oswald-Bold.ttf
  ${DATADIR}/krewz/resources/icons/icon-256.png
  ${DATADIR}/applications/${APP_ID}.desktop
  ${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
foreach(size ${ICON_SIZES})
  list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The installed copies pass the validators too, where they are present.
find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} ${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed desktop entry does not validate")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed metainfo does not validate")
  endif()
endif()

# From elsewhere than the build, so only the binary's own place leads to its resources.
execute_process(COMMAND ${PREFIX}/${BINDIR}/krewz --headless --seed 1 --frames 120 --data-dir ${PREFIX}/data
                        --screenshot 119:${PREFIX}/shot.png
                WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}): ${out}${err}")
endif()
if(NOT EXISTS ${PREFIX}/shot.png OR NOT EXISTS ${PREFIX}/data/settings.json)
  message(FATAL_ERROR "the installed game drew no frame or saved no settings")
endif()
file(REMOVE_RECURSE ${PREFIX})
