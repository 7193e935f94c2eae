# Item-list adapters and the value-box widget.
target_sources(vendolar_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_ocx.h
  ${CMAKE_CURRENT_LIST_DIR}/test_ocx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_language.h
  ${CMAKE_CURRENT_LIST_DIR}/qt_language.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_item_list.h
  ${CMAKE_CURRENT_LIST_DIR}/qt_item_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/value_box_widget.h
  ${CMAKE_CURRENT_LIST_DIR}/value_box_widget.cpp
)
