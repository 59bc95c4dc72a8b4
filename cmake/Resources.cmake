# Theme pictures, style sheets and the English translation, compiled into trv_ui.
#
# Pictures are never kept in the tree: resources/tools/picgen draws every one of
# them from resources/pictures.txt at build time (add a line there for a new
# picture). The style sheets are resources/Theme/<folder>/MainStyle.qss. The
# translation resources/translations/QT_English.ts is compiled by lrelease into
# :/Language/QT_English.qm.

set(TRV_RES_DIR ${CMAKE_SOURCE_DIR}/resources)
set(TRV_GEN_DIR ${CMAKE_BINARY_DIR}/generated/resources)
file(MAKE_DIRECTORY ${TRV_GEN_DIR})

add_executable(trv_picgen ${TRV_RES_DIR}/tools/picgen.cpp)
target_link_libraries(trv_picgen PRIVATE Qt5::Gui)
set_target_properties(trv_picgen PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

set(TRV_PIC_TABLE ${TRV_RES_DIR}/pictures.txt)
file(GLOB TRV_THEME_QSS CONFIGURE_DEPENDS ${TRV_RES_DIR}/Theme/*/MainStyle.qss)
set(TRV_QSS_ARGS)
foreach(qss ${TRV_THEME_QSS})
  file(RELATIVE_PATH rel ${TRV_RES_DIR} ${qss})
  list(APPEND TRV_QSS_ARGS "${rel}=${qss}")
endforeach()

add_custom_command(
  OUTPUT ${TRV_GEN_DIR}/theme.qrc
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:trv_picgen> ${TRV_PIC_TABLE} ${TRV_GEN_DIR} ${TRV_QSS_ARGS}
  DEPENDS trv_picgen ${TRV_PIC_TABLE} ${TRV_THEME_QSS}
  COMMENT "Drawing the theme pictures"
  VERBATIM)

add_custom_command(
  OUTPUT ${TRV_GEN_DIR}/qrc_trv_theme.cpp
  COMMAND Qt5::rcc --name trv_theme -o ${TRV_GEN_DIR}/qrc_trv_theme.cpp ${TRV_GEN_DIR}/theme.qrc
  DEPENDS ${TRV_GEN_DIR}/theme.qrc ${TRV_THEME_QSS}
  COMMENT "Compiling the theme resources"
  VERBATIM)

set(TRV_TS ${TRV_RES_DIR}/translations/QT_English.ts)
add_custom_command(
  OUTPUT ${TRV_GEN_DIR}/QT_English.qm
  COMMAND Qt5::lrelease -silent ${TRV_TS} -qm ${TRV_GEN_DIR}/QT_English.qm
  DEPENDS ${TRV_TS}
  COMMENT "Compiling the English translation"
  VERBATIM)
file(WRITE ${TRV_GEN_DIR}/language.qrc.in
  "<RCC>\n  <qresource prefix=\"/Language\">\n    <file>QT_English.qm</file>\n  </qresource>\n</RCC>\n")
configure_file(${TRV_GEN_DIR}/language.qrc.in ${TRV_GEN_DIR}/language.qrc COPYONLY)
add_custom_command(
  OUTPUT ${TRV_GEN_DIR}/qrc_trv_language.cpp
  COMMAND Qt5::rcc --name trv_language -o ${TRV_GEN_DIR}/qrc_trv_language.cpp ${TRV_GEN_DIR}/language.qrc
  DEPENDS ${TRV_GEN_DIR}/language.qrc ${TRV_GEN_DIR}/QT_English.qm
  COMMENT "Compiling the translation resource"
  VERBATIM)

set(TRV_UI_RESOURCES ${TRV_GEN_DIR}/qrc_trv_theme.cpp ${TRV_GEN_DIR}/qrc_trv_language.cpp)
# rcc's sources each define the same file-local names: they stay out of the batches.
set_source_files_properties(${TRV_UI_RESOURCES} PROPERTIES GENERATED TRUE SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
add_custom_target(trv_resources DEPENDS ${TRV_UI_RESOURCES})
