# vendolar_add_test(test_shell ...)
