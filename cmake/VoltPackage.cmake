# The Debian package, made by CPack's DEB generator from the install rules (scripts/package.sh):
# everything under /usr, its dependencies found by dpkg-shlibdeps from the binaries themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voltaris)
set(CPACK_PACKAGE_VENDOR "Voltaris developers")
set(CPACK_PACKAGE_CONTACT "Voltaris developers <dev@voltaris.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "monitor and run recorder for a hobby battery charger")
# CPack indents each line and marks the empty one as Debian's control file wants.
set(CPACK_PACKAGE_DESCRIPTION
  "Voltaris is the desktop companion of a hobby battery charger and discharger\n"
  "with one or two output channels. Its monitor, Voltdesk, finds the charger on\n"
  "its USB serial port by itself, shows voltage, current, capacity, temperature,\n"
  "supply and cell voltages live, and records every charge or discharge run, one\n"
  "sample per second, into a graph window that can be saved, exported as CSV,\n"
  "printed and reopened.\n"
  "\n"
  "The package also holds volttool, which decodes byte captures and exports run\n"
  "files from the command line, and voltsim, a charger simulator on a\n"
  "pseudo-terminal.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
