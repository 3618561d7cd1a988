# Writes a C++ source that holds each language's PO file as bytes, for the libraries to read at
# run time: the catalogues are build output made from po/, never committed.
# Usage: cmake -DSOURCE_DIR=<project> -DLANGUAGES=de;fr -DOUTPUT=<file.cpp> -P EmbedCatalogues.cmake

set(arrays "")
set(rows "")
set(index 0)
foreach(language IN LISTS LANGUAGES)
  file(READ "${SOURCE_DIR}/po/${language}.po" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char catalogue${index}[] = {\n${bytes}};\n")
  string(APPEND rows "        EmbeddedCatalogue{\"${language}\", {reinterpret_cast<const char*>(catalogue${index}), sizeof catalogue${index}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made from po/*.po by cmake/EmbedCatalogues.cmake: do not edit.
#include \"catalogues.h\"

#include <array>

namespace quarn::detail {
namespace {
${arrays}} // namespace

std::span<const EmbeddedCatalogue> embeddedCatalogues() {
    static const std::array<EmbeddedCatalogue, ${index}> catalogues{
${rows}    };
    return catalogues;
}

} // namespace quarn::detail
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
