vendolar_add_ui_test(test_ui_windows
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.h
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_captions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_forms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_keys_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_ui_services_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_startup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clocks_window_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/windows_clock_editor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_clock_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_button_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_com_menu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_languages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_sensor_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../project/demo_project.cpp
)
target_link_libraries(test_ui_windows PRIVATE vendolar_sim util)
target_compile_definitions(test_ui_windows PRIVATE VENDOLAR_SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screenshots")

# The main window at 200 % on a 1920 x 1080 screen: a program of its own,
# since the scale and the screen are fixed when the application starts.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/screen_1920x1080.json
  "{ \"screens\": [ { \"name\": \"FullHD\", \"x\": 0, \"y\": 0, \"width\": 1920, \"height\": 1080, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n")
add_executable(test_ui_scaled
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clocks_window_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/windows_scaled_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../project/demo_project.cpp
)
target_link_libraries(test_ui_scaled PRIVATE vendolar_testsupport GTest::gtest_main vendolar_ui Qt6::Widgets Qt6::Test)
target_compile_definitions(test_ui_scaled PRIVATE
  VENDOLAR_SCREEN_CONFIG="${CMAKE_CURRENT_BINARY_DIR}/screen_1920x1080.json")
gtest_discover_tests(test_ui_scaled DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1")

# The transfer window end to end against the simulated central unit.
vendolar_add_ui_test(test_ui_transfer
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.h
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../project/demo_project.cpp
)
target_link_libraries(test_ui_transfer PRIVATE vendolar_sim util)

# The main window on a 1920 x 1080 screen at its own scale: its minimum size.
add_executable(test_ui_fullhd
  ${CMAKE_CURRENT_LIST_DIR}/windows_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clocks_window_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/windows_fullhd_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../project/demo_project.cpp
)
target_link_libraries(test_ui_fullhd PRIVATE vendolar_testsupport GTest::gtest_main vendolar_ui Qt6::Widgets Qt6::Test)
target_compile_definitions(test_ui_fullhd PRIVATE
  VENDOLAR_SCREEN_CONFIG="${CMAKE_CURRENT_BINARY_DIR}/screen_1920x1080.json")
gtest_discover_tests(test_ui_fullhd DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1")
