# Draws the desktop icons afresh into a scratch folder and fails unless they match the committed
# packaging/icons file for file and byte for byte.
# cmake -DGENERATOR=... -DCOMMITTED=... -DSCRATCH=... -P check_desktop_icons.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${GENERATOR}" --desktop-icons "${SCRATCH}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the artwork generator failed: ${result}")
endif()

file(GLOB generated RELATIVE "${SCRATCH}" "${SCRATCH}/*")
file(GLOB committed RELATIVE "${COMMITTED}" "${COMMITTED}/*")
list(SORT generated)
list(SORT committed)
if(NOT generated STREQUAL committed)
    message(FATAL_ERROR "file lists differ:\n generated: ${generated}\n committed: ${committed}")
endif()

set(differing "")
foreach(name IN LISTS generated)
    file(SHA256 "${SCRATCH}/${name}" new)
    file(SHA256 "${COMMITTED}/${name}" old)
    if(NOT new STREQUAL old)
        list(APPEND differing "${name}")
    endif()
endforeach()
if(differing)
    message(FATAL_ERROR "redrawn icons differ from the committed ones: ${differing}\n"
                        "Run artwork_generator --desktop-icons packaging/icons and commit the result.")
endif()
list(LENGTH generated count)
message(STATUS "${count} desktop icons redrawn identically")
file(REMOVE_RECURSE "${SCRATCH}")
