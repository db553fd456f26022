# quenrix_assemble(OUTPUT <bin> SOURCE <asm> [BASE <addr>] [SIZE <bytes>] [FILL <byte>]
#                  [LISTING <lst>] [SYMBOLS <sym>] [CPP <cpp> NAME <array>]
#                  [INCLUDES <dirs>...] [DEPENDS <files>...])
#
# Assembles one source with the project's assembler into a raw image of SIZE bytes
# that starts at address BASE; without SIZE the image runs from BASE (or the lowest
# ORG) to the last byte written. Unused bytes hold FILL (default 0). With CPP and
# NAME it also writes a C++ source that defines `const uint8_t NAME[SIZE]`. INCLUDE
# files are looked for beside the source, then in INCLUDES; those found anywhere are
# dependencies through the assembler's depfile, and DEPENDS adds others.
function(quenrix_assemble)
  cmake_parse_arguments(A "" "OUTPUT;SOURCE;BASE;SIZE;FILL;LISTING;SYMBOLS;CPP;NAME" "DEPENDS;INCLUDES" ${ARGN})
  if(NOT A_FILL)
    set(A_FILL 0)
  endif()
  get_filename_component(src "${A_SOURCE}" ABSOLUTE)
  get_filename_component(srcdir "${src}" DIRECTORY)
  get_filename_component(bin "${A_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(outputs ${bin})
  # The depfile names every file the source INCLUDEs, so editing any of them
  # assembles the image again.
  set(args "${src}" -o ${bin} --fill ${A_FILL} -I "${srcdir}" --depfile ${bin}.d)
  if(DEFINED A_BASE)
    list(APPEND args --base ${A_BASE})
  endif()
  if(A_SIZE)
    list(APPEND args --size ${A_SIZE})
  endif()
  foreach(dir ${A_INCLUDES})
    list(APPEND args -I "${dir}")
  endforeach()
  if(A_LISTING)
    list(APPEND outputs ${A_LISTING})
    list(APPEND args -l ${A_LISTING})
  endif()
  if(A_SYMBOLS)
    list(APPEND outputs ${A_SYMBOLS})
    list(APPEND args -s ${A_SYMBOLS})
  endif()
  if(A_CPP)
    list(APPEND outputs ${A_CPP})
    list(APPEND args --cpp ${A_CPP} --name ${A_NAME})
  endif()
  # The assembler writes into existing folders only.
  foreach(out ${outputs})
    get_filename_component(out "${out}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    get_filename_component(outdir "${out}" DIRECTORY)
    file(MAKE_DIRECTORY "${outdir}")
  endforeach()
  file(GLOB includes "${srcdir}/*.inc")
  add_custom_command(OUTPUT ${outputs}
    COMMAND quenrix-asm ${args}
    DEPENDS quenrix-asm "${src}" ${includes} ${A_DEPENDS}
    DEPFILE ${bin}.d
    COMMENT "Assembling ${A_SOURCE}"
    VERBATIM)
endfunction()
