# Item-list adapters and the value-box widget: target_sources(vendolar_ui PRIVATE ...)
