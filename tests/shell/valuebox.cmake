vendolar_add_test(test_valuebox ${CMAKE_CURRENT_LIST_DIR}/value_box_test.cpp)
