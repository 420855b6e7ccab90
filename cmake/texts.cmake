# Makes the MLKey header and the language files from content/texts. The header is rewritten only when its
# members change, so editing a text compiles nothing.
add_executable(texts tools/texts/main.cpp tools/texts/text_table.cpp)
duskmere_target(texts)

file(GLOB_RECURSE text_files CONFIGURE_DEPENDS content/texts/*.json)
add_custom_command(
  OUTPUT texts.stamp
  BYPRODUCTS generated/ml_key.h
  COMMAND texts ${PROJECT_SOURCE_DIR}/content/texts generated/ml_key.h content/MultiLanguage
  COMMAND ${CMAKE_COMMAND} -E touch texts.stamp
  DEPENDS texts ${text_files}
  COMMENT "Packaging the texts")
add_custom_target(packaged_texts DEPENDS texts.stamp)
add_dependencies(game packaged_texts)
