target_sources(vendolar_logic PRIVATE ${CMAKE_CURRENT_LIST_DIR}/value_box.cpp)
