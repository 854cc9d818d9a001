# The program's version has one home, project(VERSION ...) in the top-level
# CMakeLists.txt. This generates the header that the about box and the resource
# script read, behind the interface target qn_version.
set(qn_version_dir ${PROJECT_BINARY_DIR}/generated/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillnote_version.h.in ${qn_version_dir}/quillnote_version.h @ONLY)
add_library(qn_version INTERFACE)
target_include_directories(qn_version INTERFACE ${qn_version_dir})
