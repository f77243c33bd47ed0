# The counter text and the visit's answer: relays, redirects, headers, the GIF and the text.
target_sources(tks_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/display_string.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_gif.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_headers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/relay_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_output.cpp
)

if(TICKARD_TESTS)
  set(tks_output_tests
    ${CMAKE_CURRENT_LIST_DIR}/display_string_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http_gif_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http_headers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/relay_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_counter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_output_test.cpp
  )
  if(TARGET tks_render_tests)
    target_sources(tks_render_tests PRIVATE ${tks_output_tests})
  else()
    tickard_add_tests(tks_render_output_tests tks_render ${tks_output_tests})
  endif()
endif()
