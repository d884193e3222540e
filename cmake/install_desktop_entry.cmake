# Install-time step: writes the desktop entry with Exec naming the program under the
# prefix being installed to, quoted and escaped as desktop entries require when the path
# holds a reserved character.
function(pilemo_under_prefix folder result)
    if(IS_ABSOLUTE "${folder}")
        set(${result} "${folder}" PARENT_SCOPE)
    else()
        set(${result} "${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
    endif()
endfunction()

pilemo_under_prefix("${PILEMO_BINDIR}" bindir)
pilemo_under_prefix("${PILEMO_DATADIR}" datadir)
set(program "${bindir}/pilemo")
if(program MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
    string(REPLACE "\\" "\\\\" program "${program}")
    set(program "\"${program}\"")
endif()
string(REPLACE "%" "%%" PILEMO_EXEC "${program}")
configure_file("${PILEMO_DESKTOP_TEMPLATE}" "${PILEMO_DESKTOP_ENTRY}" @ONLY)
file(INSTALL "${PILEMO_DESKTOP_ENTRY}" DESTINATION "${datadir}/applications")
