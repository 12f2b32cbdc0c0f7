# Runs the artwork generator into a scratch folder and fails unless what it draws matches a
# committed folder file for file and byte for byte.
# cmake -DGENERATOR=... [-DMODE=--desktop-icons] -DCOMMITTED=... -DSCRATCH=... -P check_reproducible.cmake
# MODE empty: the window's images (Main_Widget/Resources); --desktop-icons: packaging/icons.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${GENERATOR}" ${MODE} "${SCRATCH}" RESULT_VARIABLE result)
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
    message(FATAL_ERROR "regenerated files differ from the committed ones: ${differing}\n"
                        "Run artwork_generator ${MODE} ${COMMITTED} and commit the result.")
endif()
list(LENGTH generated count)
message(STATUS "${count} files regenerated identically")
file(REMOVE_RECURSE "${SCRATCH}")
