# Quillfathom.scr: the name Windows lists comes from string 1, the version
# from the version resource; the manifest makes it aware of each monitor's
# DPI and gives it UTF-8 as its code page.
set_target_properties(quillfathom PROPERTIES OUTPUT_NAME Quillfathom SUFFIX .scr WIN32_EXECUTABLE TRUE)
target_link_libraries(quill_all INTERFACE quill_platform_win32)
target_compile_definitions(quill_all INTERFACE QUILL_WITH_WIN32=1)
