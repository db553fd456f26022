# A stand-in system ROM: 0xE000 holds BRA * (0x20 0xFE), every other byte is 0x12
# (NOP), and the reset vector at 0xFFFE points at 0xE000.
set(bytes "0x20, 0xfe")
foreach(i RANGE 2 8189)
  string(APPEND bytes ", 0x12")
endforeach()
string(APPEND bytes ", 0xe0, 0x00")
file(WRITE ${OUT} "#include \"data/builtin_rom.h\"\n\nconst uint8_t builtin_rom[BUILTIN_ROM_SIZE] = {${bytes}};\n")
