# Writes a C++ source whose function answers the bytes of a file, so that the program carries the
# file instead of reading it at run time.
#
#   cmake -DINPUT=page.xaml -DOUTPUT=PageXaml.cpp -DINCLUDE=sample/PageXaml.h
#         -DNAMESPACE=Ploventa -DFUNCTION=PageXaml -P scripts/embed-text.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# A trailing zero keeps the array from being empty; it is not part of the text.
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} by scripts/embed-text.cmake.\n"
  "#include \"${INCLUDE}\"\n\n"
  "namespace {\n"
  "const unsigned char kBytes[] = {${bytes}0};\n"
  "}  // namespace\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "std::string_view ${FUNCTION}() {\n"
  "  return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1};\n"
  "}\n\n"
  "}  // namespace ${NAMESPACE}\n")
# Only a changed text touches the output, so an unchanged page rebuilds nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
