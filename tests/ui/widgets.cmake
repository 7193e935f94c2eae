vendolar_add_ui_test(test_ui_widgets ${CMAKE_CURRENT_LIST_DIR}/widgets_test.cpp)
