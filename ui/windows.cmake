# The windows and the Qt services.
target_sources(vendolar_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/window_support.h
  ${CMAKE_CURRENT_LIST_DIR}/window_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_ui_services.h
  ${CMAKE_CURRENT_LIST_DIR}/qt_ui_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_actions.h
  ${CMAKE_CURRENT_LIST_DIR}/clock_pictures.h
  ${CMAKE_CURRENT_LIST_DIR}/clock_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_layout.h
  ${CMAKE_CURRENT_LIST_DIR}/week_chart.h
  ${CMAKE_CURRENT_LIST_DIR}/week_chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_klokken.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_klokken.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_clk_edit.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_clk_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_com.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_com.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_taal.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_taal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_start.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_select_clk_act.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_select_clk_act.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_startup_host.h
  ${CMAKE_CURRENT_LIST_DIR}/qt_startup_host.cpp
)
