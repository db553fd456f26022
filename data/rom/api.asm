; The routines cartridges call at fixed addresses in $F000-$FFEF, and the data they
; point at. Each family keeps its entry points and bodies in its own file; bytes no
; family writes stay SWI, the trap.
        INCLUDE "api_start.asm"
        INCLUDE "api_draw.asm"
        INCLUDE "api_text.asm"
        INCLUDE "api_sound.asm"
        INCLUDE "api_misc.asm"
