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
# Written apart for each destination, so that installs to two prefixes at once keep their own Exec.
string(SHA1 destination "$ENV{DESTDIR}${datadir}")
get_filename_component(entry_name "${PILEMO_DESKTOP_ENTRY}" NAME)
get_filename_component(staging "${PILEMO_DESKTOP_ENTRY}" DIRECTORY)
set(entry "${staging}/${destination}/${entry_name}")
configure_file("${PILEMO_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${datadir}/applications")
