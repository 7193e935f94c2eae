vendolar_add_test(test_shell
  ${CMAKE_CURRENT_LIST_DIR}/captions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_tables_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texts_test.cpp
)
