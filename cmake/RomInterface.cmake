# cmake -DSYMBOLS=<rom.sym> -DOUTPUT=<console.inc> -P RomInterface.cmake
#
# Writes the include file of the console's interface for cartridge sources from the
# system ROM's symbol file: the VIA's and the sound chip's registers by the names
# cartridge sources usually give them, the ROM's RAM variables (Vec_...), its entry
# points and data (mixed-case names in the ROM, music1 ... musicd). A register the ROM
# does not name is an error, so the file never silently loses one.

cmake_minimum_required(VERSION 3.20)
file(STRINGS "${SYMBOLS}" lines)
set(symbols)
foreach(line ${lines})
  if(line MATCHES "^([^ ]+) \\$([0-9A-F]+)$")
    set(value_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    list(APPEND symbols ${CMAKE_MATCH_1})
  endif()
endforeach()

set(text "; The console's interface for cartridge sources, generated from quenrix's system ROM
; (its symbol file) each time the ROM is built: do not edit. INCLUDE \"console.inc\".
")

function(equ name value)
  string(LENGTH "${name}" n)
  set(pad "                ")
  if(n LESS 16)
    math(EXPR k "16 - ${n}")
    string(SUBSTRING "${pad}" 0 ${k} pad)
  else()
    set(pad " ")
  endif()
  set(text "${text}${name}${pad}EQU   $${value}\n" PARENT_SCOPE)
endfunction()

# Pairs of a name and where its value comes from: a ROM symbol, or a $ value. With
# BYTE the ROM's value is written as two digits.
function(registers pairs)
  cmake_parse_arguments(R "BYTE" "" "" ${ARGN})
  list(LENGTH pairs count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} name)
    list(GET pairs ${j} from)
    if(from MATCHES "^\\$(.*)")
      set(value ${CMAKE_MATCH_1})
    elseif(DEFINED value_${from})
      set(value ${value_${from}})
      if(R_BYTE)
        string(SUBSTRING "${value}" 2 2 value)
      endif()
    else()
      message(FATAL_ERROR "the system ROM does not define ${from}")
    endif()
    equ(${name} ${value})
  endforeach()
  set(text "${text}" PARENT_SCOPE)
endfunction()

# The cartridges' usual names, then the ROM's own.
set(text "${text}\n; The VIA 6522 at $D000 (direct page $D0).\n")
registers("VIA_port_b;VIA_ORB;VIA_port_a;VIA_ORA;VIA_DDR_b;VIA_DDRB;VIA_DDR_a;VIA_DDRA;\
VIA_t1_cnt_lo;VIA_T1CL;VIA_t1_cnt_hi;VIA_T1CH;VIA_t1_lch_lo;VIA_T1LL;VIA_t1_lch_hi;VIA_T1LH;\
VIA_t2_lo;VIA_T2CL;VIA_t2_hi;VIA_T2CH;VIA_shift_reg;VIA_SR;VIA_aux_cntl;VIA_ACR;\
VIA_cntl;VIA_PCR;VIA_int_flags;VIA_IFR;VIA_int_enable;VIA_IER;VIA_port_a_nohs;VIA_ORA_NH")

# The sound chip's register numbers: those the ROM names from its symbols, the rest
# from the chip's register map.
set(text "${text}\n; The sound chip's registers, for Sound_Byte (A = register, B = value).\n")
registers("PSG_TONE_A;PSG_TONE_A;PSG_TONE_B;$02;PSG_TONE_C;$04;PSG_NOISE;PSG_NOISE;PSG_MIXER;PSG_MIXER;\
PSG_AMP_A;PSG_AMP_A;PSG_AMP_B;$09;PSG_AMP_C;$0A;PSG_ENV_PERIOD;$0B;PSG_ENV_SHAPE;$0D;PSG_PORT;PSG_PORT" BYTE)

set(text "${text}\n; RAM variables of the system ROM.\n")
foreach(name ${symbols})
  if(name MATCHES "^Vec_[A-Za-z0-9_]+$")
    equ(${name} ${value_${name}})
  endif()
endforeach()

# Entry points and data: the ROM's mixed-case names above $E000 and its tunes. Names
# ending in _at are the ROM's own references to entries of other families.
set(text "${text}\n; Entry points and data of the system ROM.\n")
foreach(name ${symbols})
  if(name MATCHES "^Vec_" OR name MATCHES "_at$")
    continue()
  endif()
  if((name MATCHES "^[A-Z][A-Za-z0-9_]*[a-z][A-Za-z0-9_]*$" OR name MATCHES "^music[1-9a-d]$")
     AND value_${name} MATCHES "^[E-F][0-9A-F][0-9A-F][0-9A-F]$")
    equ(${name} ${value_${name}})
  endif()
endforeach()

file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
