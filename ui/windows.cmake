# The windows and the Qt services: target_sources(vendolar_ui PRIVATE ...)
