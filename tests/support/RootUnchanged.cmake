# The laid-out root folder stays as the build laid it out while the tests
# run: they start the programs in root folders of their own. MODE "record"
# (before every test) writes down each entry of ROOT below it, with every
# file's SHA-256 and every link's target, into RECORD; MODE "check" (after
# every test) fails, naming the entries, when anything was added, removed
# or changed since.
#   cmake -DMODE=record|check -DROOT=<root folder> -DRECORD=<file> -P RootUnchanged.cmake

function(root_entries out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
  list(SORT entries)
  set(lines "")
  foreach(entry IN LISTS entries)
    set(path "${ROOT}/${entry}")
    if(IS_SYMLINK "${path}")
      file(READ_SYMLINK "${path}" target)
      list(APPEND lines "${entry} -> ${target}")
    elseif(IS_DIRECTORY "${path}")
      list(APPEND lines "${entry}/")
    else()
      file(SHA256 "${path}" sum)
      list(APPEND lines "${entry} ${sum}")
    endif()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "No root folder at ${ROOT}")
endif()
root_entries(now)
if(MODE STREQUAL "record")
  string(REPLACE ";" "\n" text "${now}")
  file(WRITE "${RECORD}" "${text}\n")
  return()
endif()
if(NOT EXISTS "${RECORD}")
  message(FATAL_ERROR "No record of ${ROOT} from before the tests: ${RECORD}")
endif()
# Read whole and split at the line ends: file(STRINGS) would cut a name at
# every byte that is not printable ASCII (a name that is not UTF-8).
file(READ "${RECORD}" text)
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ";" before "${text}")
set(gone ${before})
list(REMOVE_ITEM gone ${now})
set(added ${now})
list(REMOVE_ITEM added ${before})
if(gone OR added)
  string(REPLACE ";" "\n  " gone "${gone}")
  string(REPLACE ";" "\n  " added "${added}")
  message(FATAL_ERROR "The tests changed the root folder ${ROOT}\n"
                      "before the tests:\n  ${gone}\nafter them:\n  ${added}")
endif()
