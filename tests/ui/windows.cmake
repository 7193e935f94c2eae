vendolar_add_ui_test(test_ui_windows
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.h
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_captions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_forms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_keys_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_ui_services_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_startup_test.cpp
)

# The transfer window end to end against the simulated central unit.
vendolar_add_ui_test(test_ui_transfer
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.h
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_window_test.cpp
)
target_link_libraries(test_ui_transfer PRIVATE vendolar_sim util)
