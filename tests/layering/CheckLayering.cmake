# Fails, naming each file and line, when code under the screens includes a screen's header.
# Records may live beside their screens (view/reporting/ReportVo.h): they are not screens.
set(lower command controller deligate events model services vo security utility util)
set(files)
foreach(dir ${lower})
  file(GLOB_RECURSE found ${CLIENT_DIR}/${dir}/*.h ${CLIENT_DIR}/${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()

set(offences)
foreach(path ${files})
  file(STRINGS ${path} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(header MATCHES "^view/" AND NOT header MATCHES "Vo\\.h$")
      list(APPEND offences "${path}: ${header}")
    elseif(header MATCHES "^(Login|ResetAccountInfo|ScreenshotTour)\\.h$" OR header MATCHES "^components/")
      list(APPEND offences "${path}: ${header}")
    endif()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n  " listed)
  message(FATAL_ERROR "Code under the screens includes screens:\n  ${listed}\n"
    "Set a screen's busy flag or the login message through model/ScreenState.h, open a screen "
    "with ViewNavigator::pushRegisteredView and a pop-up with ScreenState::openPopUp, and "
    "register them in view/Screens.cpp (docs/architecture.md, Layers).")
endif()
list(LENGTH files count)
message(STATUS "${count} files under the screens include no screen")
