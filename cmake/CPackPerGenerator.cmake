# Read by cpack once per generator: the .deb installs under /usr; the tarball holds the same
# layout under its top folder and runs from wherever it is unpacked.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
