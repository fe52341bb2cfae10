# The packaging test (tests/packaging/install_test.sh) bootstraps a Debian root and builds the
# packages in it: minutes long, root only. It carries the label "packaging", which the everyday
# test presets leave out; `ctest --preset packaging` runs it (skipped, status 77, without root).
add_test(NAME packaging_install COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh)
set_tests_properties(packaging_install PROPERTIES LABELS packaging SKIP_RETURN_CODE 77 TIMEOUT 3600)
