# Built-in resources: every file under resources/ (but data/ and translations sources),
# the user-interface fonts under their built-in names, and the QML tree.

set(SV_FONT_DIR /usr/share/fonts/truetype/open-sans)
set(SV_FONTS
  "SegoeUI.ttf=OpenSans-Regular.ttf"
  "SegoeUI-SemiBold.ttf=OpenSans-Semibold.ttf"
  "SegoeUI-Light.ttf=OpenSans-Light.ttf"
  "SegoeUI-Italic.ttf=OpenSans-Italic.ttf"
  "SegoeUI-BoldItalic.ttf=OpenSans-BoldItalic.ttf"
  "SegoeUI-Bold.ttf=OpenSans-Bold.ttf")

# Writes a .qrc listing FILES (absolute paths) under aliases relative to BASE.
function(sv_write_qrc out base prefix)
  set(body "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"${prefix}\">\n")
  foreach(f IN LISTS ARGN)
    file(RELATIVE_PATH rel ${base} ${f})
    string(APPEND body "  <file alias=\"${rel}\">${f}</file>\n")
  endforeach()
  string(APPEND body "</qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${out} CONTENT "${body}" @ONLY)
endfunction()
