# Fails when a source file includes a header of a folder that is not below its own, or when rules
# include windows. Folders on one floor stand side by side and never include each other (stockin
# and stockout, for one). A program's main.cpp stands on the top floor.
# Run: cmake -DSOURCE_DIR=<repository> -P scripts/check_layers.cmake
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(floors
  "platform"
  "db"
  "core"
  "core/ui"
  "reports catalogue fridge admin movements"
  "reports/ui catalogue/ui fridge/ui admin/ui"
  "purchasing stockin stockout queries labels movements/ui"
  "purchasing/ui stockin/ui stockout/ui queries/ui labels/ui import"
  "import/ui"
  "app")

set(level 0)
set(folders)
foreach(floor IN LISTS floors)
  string(REPLACE " " ";" names "${floor}")
  foreach(name IN LISTS names)
    set(floor_of_${name} ${level})
    list(APPEND folders ${name})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()
math(EXPR top "${level} - 1")

set(faults)
foreach(folder IN LISTS folders)
  file(GLOB sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    set(own ${floor_of_${folder}})
    if(name STREQUAL "main.cpp")
      set(own ${top})
    endif()
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      get_filename_component(target "${header}" DIRECTORY)
      if(folder STREQUAL "db" AND NOT target STREQUAL "" AND NOT DEFINED floor_of_${target})
        list(APPEND faults "${folder}/${name} includes ${header}")
        continue()
      endif()
      if(target STREQUAL "" OR target STREQUAL folder OR NOT DEFINED floor_of_${target})
        continue()
      endif()
      if(NOT floor_of_${target} LESS own OR (target MATCHES "/ui$" AND NOT own EQUAL top
                                             AND NOT folder MATCHES "/ui$"))
        list(APPEND faults "${folder}/${name} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run up or sideways between folders, or from rules into windows:\n  ${text}")
endif()
