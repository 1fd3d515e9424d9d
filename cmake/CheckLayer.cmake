# cmake -DLAYER=name -DALLOWS=a;b -DQT=TRUE|FALSE -DFILES=f1;f2 -P CheckLayer.cmake
# Fails when a file of the layer includes one of our folders that ALLOWS
# does not name, a Qt header where QT is false, or an operating system
# header outside port/: each layer stays above the ones it uses, Qt stays
# in the front ends and the Qt picture reader, and the system in the port.
cmake_minimum_required(VERSION 3.25)
set(ours text port platform archive avatar prepare workflow cli app web)
# The headers of POSIX and of Windows that only the port may use.
set(system_headers
    "unistd|fcntl|signal|dirent|spawn|pthread|poll|termios|pwd|grp|dlfcn|syslog|utime|sched|semaphore|libgen"
    "|windows|winbase|windef|winnt|winerror|io|direct|process|shlobj|shellapi|shlwapi|objbase|wincodec"
    "|winsock2?|ws2tcpip|aclapi|sddl|(sys|arpa|net|netinet|linux|asm)/[a-z0-9_/]+")
string(JOIN "" system_headers ${system_headers})
set(failed FALSE)
foreach(file ${FILES})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*[<\"]Q[A-Za-z]*[>/]")
      if(NOT QT)
        message(SEND_ERROR "${file}: ${LAYER} never includes Qt: ${line}")
        set(failed TRUE)
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(${system_headers})\\.h>")
      if(NOT LAYER STREQUAL "port")
        message(SEND_ERROR "${file}: only port/ includes the operating system's headers: ${line}")
        set(failed TRUE)
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
      if(CMAKE_MATCH_1 IN_LIST ours AND NOT CMAKE_MATCH_1 IN_LIST ALLOWS)
        message(SEND_ERROR "${file}: the ${LAYER} layer may not include ${CMAKE_MATCH_1}/: ${line}")
        set(failed TRUE)
      endif()
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "The ${LAYER} layer includes what it may not.")
endif()
