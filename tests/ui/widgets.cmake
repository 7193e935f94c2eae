# vendolar_add_ui_test(test_ui_widgets ...)
