# The editor's two typefaces, compiled into the binary from Debian's font
# packages so no text depends on the fonts a machine happens to have:
# Carlito (fonts-crosextra-carlito, metric-compatible with Calibri) and
# Liberation Sans (fonts-liberation2, metric-compatible with Arial). The font
# files are not kept in the repository; their SIL Open Font Licence texts are
# installed beside the plug-in bundles.

function(vantor_find_font variable file package)
    find_file(${variable} "${file}"
        PATHS /usr/share/fonts
        PATH_SUFFIXES truetype/crosextra truetype/liberation2 truetype/liberation truetype opentype
        NO_DEFAULT_PATH NO_CACHE)
    if(NOT ${variable})
        message(FATAL_ERROR
            "The font ${file} was not found under /usr/share/fonts. "
            "Install the Debian package ${package} (apt-get install ${package}).")
    endif()
    set(${variable} "${${variable}}" PARENT_SCOPE)
endfunction()

vantor_find_font(VANTOR_FONT_CARLITO_REGULAR Carlito-Regular.ttf fonts-crosextra-carlito)
vantor_find_font(VANTOR_FONT_CARLITO_BOLD Carlito-Bold.ttf fonts-crosextra-carlito)
vantor_find_font(VANTOR_FONT_LIBERATION_REGULAR LiberationSans-Regular.ttf fonts-liberation2)
vantor_find_font(VANTOR_FONT_LIBERATION_BOLD LiberationSans-Bold.ttf fonts-liberation2)

set(VANTOR_FONT_FILES
    "${VANTOR_FONT_CARLITO_REGULAR}"
    "${VANTOR_FONT_CARLITO_BOLD}"
    "${VANTOR_FONT_LIBERATION_REGULAR}"
    "${VANTOR_FONT_LIBERATION_BOLD}")

juce_add_binary_data(vantor_fonts
    HEADER_NAME VantorFontData.h
    NAMESPACE VantorFontData
    SOURCES ${VANTOR_FONT_FILES})
set_target_properties(vantor_fonts PROPERTIES POSITION_INDEPENDENT_CODE ON)

# As for vantor_resources: embed again when a font file changes (a package
# update), and touch the outputs juceaide leaves alone when nothing changed.
set(vantor_font_data_dir "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_vantor_fonts/JuceLibraryCode")
# juceaide writes one BinaryData file per font.
set(vantor_font_outputs "${vantor_font_data_dir}/VantorFontData.h")
foreach(index RANGE 1 4)
    list(APPEND vantor_font_outputs "${vantor_font_data_dir}/BinaryData${index}.cpp")
endforeach()
add_custom_command(
    OUTPUT "${vantor_font_data_dir}/BinaryData1.cpp"
    APPEND
    COMMAND ${CMAKE_COMMAND} -E touch ${vantor_font_outputs}
    DEPENDS ${VANTOR_FONT_FILES})

# The licence texts, as the packages ship them.
set(VANTOR_FONT_LICENCES
    "/usr/share/doc/fonts-crosextra-carlito/copyright=Prophet 6 Vantor - Carlito OFL.txt"
    "/usr/share/doc/fonts-liberation2/copyright=Prophet 6 Vantor - Liberation Sans OFL.txt")
set(VANTOR_FONT_LICENCE_DIR "${PROJECT_BINARY_DIR}/font-licences")
file(MAKE_DIRECTORY "${VANTOR_FONT_LICENCE_DIR}")
foreach(entry IN LISTS VANTOR_FONT_LICENCES)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "The font licence ${source} is missing; reinstall the font package that owns it.")
    endif()
    configure_file("${source}" "${VANTOR_FONT_LICENCE_DIR}/${name}" COPYONLY)
endforeach()

if(VANTOR_BUILD_PLUGIN)
    install(CODE "
        foreach(folder \"\$ENV{HOME}/.vst3\" \"\$ENV{HOME}/.lv2\")
            file(INSTALL \"${VANTOR_FONT_LICENCE_DIR}/Prophet 6 Vantor - Carlito OFL.txt\"
                         \"${VANTOR_FONT_LICENCE_DIR}/Prophet 6 Vantor - Liberation Sans OFL.txt\"
                 DESTINATION \"\${folder}\")
        endforeach()
        message(STATUS \"Installed the font licences beside the bundles\")
    ")
endif()
