# SPDX-FileCopyrightText: 2026 The fruitReport authors
# SPDX-License-Identifier: MIT
#
# The one reader of the project's tables (tables/*.txt): one row a line,
# columns apart by blanks and named by the first line that is no comment,
# asked for by name. From a script, tools/lib.sh's rows and cell run it:
#   cmake -P cmake/Table.cmake TABLE names [COLUMN[!~]=VALUE]...
#   cmake -P cmake/Table.cmake TABLE get NAME COLUMN...

# Reads TABLE into <prefix>_COLUMNS (the header's names) and <prefix>_ROWS,
# each row its values apart by "|". The last column takes the rest of its
# line, blanks and all.
function(fruitreport_table_read table prefix)
  file(STRINGS "${table}" lines)
  set(columns "")
  set(rows "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT columns)
      string(REGEX MATCHALL "[^ \t]+" columns "${line}")
      list(LENGTH columns width)
      continue()
    endif()
    set(values "")
    set(rest "${line}")
    foreach(index RANGE 2 ${width})
      if(NOT rest MATCHES "^[ \t]*([^ \t]+)[ \t]+(.*)$")
        message(FATAL_ERROR "${table}: a row without every column: ${line}")
      endif()
      list(APPEND values "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_2}")
    endforeach()
    string(STRIP "${rest}" rest)
    list(APPEND values "${rest}")
    string(REPLACE ";" "|" row "${values}")
    list(APPEND rows "${row}")
  endforeach()
  if(NOT columns)
    message(FATAL_ERROR "${table}: no line names the columns")
  endif()
  set(${prefix}_COLUMNS "${columns}" PARENT_SCOPE)
  set(${prefix}_ROWS "${rows}" PARENT_SCOPE)
endfunction()

# The index of COLUMN in <prefix>_COLUMNS, or configuring stops.
function(fruitreport_table_column table prefix column variable)
  list(FIND ${prefix}_COLUMNS "${column}" index)
  if(index LESS 0)
    message(FATAL_ERROR "${table}: no column ${column}")
  endif()
  set(${variable} ${index} PARENT_SCOPE)
endfunction()

# Sets PREFIX_FOUND and PREFIX_<COLUMN> for each column of the first row
# whose KEY column is WANTED; PREFIX_NAMES and PREFIX_COLUMNS list them all.
function(fruitreport_table_row table key wanted prefix)
  fruitreport_table_read("${table}" table)
  fruitreport_table_column("${table}" table "${key}" key)
  set(names "")
  set(found FALSE)
  set(${prefix}_FOUND FALSE PARENT_SCOPE)
  foreach(row IN LISTS table_ROWS)
    string(REPLACE "|" ";" values "${row}")
    list(GET values 0 name)
    list(APPEND names "${name}")
    list(GET values ${key} value)
    if(value STREQUAL wanted AND NOT found)
      set(found TRUE)
      set(${prefix}_FOUND TRUE PARENT_SCOPE)
      foreach(column value IN ZIP_LISTS table_COLUMNS values)
        string(TOUPPER "${column}" column)
        set(${prefix}_${column} "${value}" PARENT_SCOPE)
      endforeach()
    endif()
  endforeach()
  set(${prefix}_NAMES "${names}" PARENT_SCOPE)
  set(${prefix}_COLUMNS "${table_COLUMNS}" PARENT_SCOPE)
endfunction()

# The row named WANTED, or configuring stops, saying SETTING names none; a
# macro, so that the row's variables land in the caller's scope.
macro(fruitreport_table_require table wanted prefix setting)
  fruitreport_table_row("${table}" name "${wanted}" ${prefix})
  if(NOT ${prefix}_FOUND)
    list(JOIN ${prefix}_NAMES " " _fruitreport_known)
    get_filename_component(_fruitreport_table "${table}" NAME)
    message(FATAL_ERROR "${setting} is \"${wanted}\", which no row of "
                        "${_fruitreport_table} is; its rows: "
                        "${_fruitreport_known}")
  endif()
endmacro()

# The script mode: the arguments after this file's path.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include("${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake")
  fruitreport_script_arguments(arguments)
  list(LENGTH arguments count)
  set(usage "usage: cmake -P cmake/Table.cmake TABLE names "
            "[COLUMN=VALUE|COLUMN!=VALUE|COLUMN~=ITEM]...\n"
            "       cmake -P cmake/Table.cmake TABLE get NAME COLUMN...")
  if(count LESS 2)
    message(FATAL_ERROR ${usage})
  endif()
  list(POP_FRONT arguments table verb)
  fruitreport_table_read("${table}" table)

  set(printed "")
  if(verb STREQUAL "names")
    foreach(row IN LISTS table_ROWS)
      string(REPLACE "|" ";" values "${row}")
      set(matches TRUE)
      foreach(condition IN LISTS arguments)
        if(NOT condition MATCHES "^([a-z]+)([!~]?=)(.*)$")
          message(FATAL_ERROR "not a condition: ${condition}\n" ${usage})
        endif()
        set(operator "${CMAKE_MATCH_2}")
        set(expected "${CMAKE_MATCH_3}")
        fruitreport_table_column("${table}" table "${CMAKE_MATCH_1}" column)
        list(GET values ${column} value)
        # ~= asks for one item of a comma list, as formats is.
        string(REPLACE "," ";" items "${value}")
        list(FIND items "${expected}" item)
        if((operator STREQUAL "=" AND NOT value STREQUAL expected)
           OR (operator STREQUAL "!=" AND value STREQUAL expected)
           OR (operator STREQUAL "~=" AND item LESS 0))
          set(matches FALSE)
        endif()
      endforeach()
      if(matches)
        list(GET values 0 name)
        string(APPEND printed "${name}\n")
      endif()
    endforeach()
  elseif(verb STREQUAL "get" AND count GREATER 3)
    list(POP_FRONT arguments wanted)
    fruitreport_table_require("${table}" "${wanted}" row "The row asked for")
    foreach(column IN LISTS arguments)
      fruitreport_table_column("${table}" row "${column}" index)
      string(TOUPPER "${column}" column)
      string(APPEND printed "${row_${column}}\n")
    endforeach()
  else()
    message(FATAL_ERROR ${usage})
  endif()
  # One write to standard output (message() writes to standard error), so
  # that a caller reading lines gets them all at once.
  string(REGEX REPLACE "\n$" "" printed "${printed}")
  if(NOT printed STREQUAL "" OR verb STREQUAL "get")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${printed}")
  endif()
endif()
