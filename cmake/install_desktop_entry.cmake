# Install-time step: writes the desktop entry with Exec naming the program under the
# prefix being installed to, quoted and escaped as desktop entries require.
set(program "${CMAKE_INSTALL_PREFIX}/bin/pilemo")
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
string(REPLACE "\\" "\\\\" program "${program}")
string(REPLACE "%" "%%" program "${program}")
set(PILEMO_EXEC "\"${program}\"")
configure_file("${PILEMO_DESKTOP_TEMPLATE}" "${PILEMO_DESKTOP_ENTRY}" @ONLY)
file(INSTALL "${PILEMO_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
