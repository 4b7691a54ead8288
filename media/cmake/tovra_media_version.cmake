# The library's version is the one its public header states, so that the
# soname, the packages and the header cannot disagree.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../include/tovra_media.h TOVRA_MEDIA_VERSION_LINES
  REGEX "^#define TOVRA_MEDIA_VERSION_(MAJOR|MINOR|PATCH) [0-9]+$")
foreach(part MAJOR MINOR PATCH)
  string(REGEX MATCH "TOVRA_MEDIA_VERSION_${part} ([0-9]+)" found "${TOVRA_MEDIA_VERSION_LINES}")
  if(NOT found)
    message(FATAL_ERROR "tovra_media.h states no TOVRA_MEDIA_VERSION_${part}")
  endif()
  set(TOVRA_MEDIA_VERSION_${part} ${CMAKE_MATCH_1})
endforeach()
set(TOVRA_MEDIA_VERSION ${TOVRA_MEDIA_VERSION_MAJOR}.${TOVRA_MEDIA_VERSION_MINOR}.${TOVRA_MEDIA_VERSION_PATCH})
