# cmake -DLIST=FILE -DROOT=DIR -DEXTRA=TEXT -DOUTPUT=FILE -P packager_identity.cmake
# Writes the packager's identity: a digest of the files that LIST names, by their paths below ROOT and their
# bytes, and of EXTRA. The file is rewritten only when the digest changes.
file(STRINGS "${LIST}" files)
set(all "${EXTRA}")
foreach(file IN LISTS files)
  file(SHA256 "${file}" digest)
  file(RELATIVE_PATH name "${ROOT}" "${file}")
  string(APPEND all "\n${name} ${digest}")
endforeach()
string(SHA256 identity "${all}")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${identity}")
