; quenrix's own system ROM, 8 KB at $E000-$FFFF.
;
;   $E000-$EFFF  our code, tables and font
;   $F000        the restart entry cartridges jump to
;   $F003-$FFEF  SWI in every byte: the trap for system routines not provided
;   $FFF0-$FFFF  the processor's vectors; the interrupts go through RAM slots

        INCLUDE "hardware.asm"
        INCLUDE "ram.asm"

        SETDP $D0
        ORG   $E000
rom_start
        INCLUDE "reset.asm"
        INCLUDE "frame.asm"
        INCLUDE "text.asm"
        INCLUDE "sound.asm"
        INCLUDE "controls.asm"
        INCLUDE "screens.asm"
        INCLUDE "cart.asm"
        INCLUDE "trap.asm"
        INCLUDE "font.asm"
rom_end

        ORG   $F000
        JMP   cold_start

        INCLUDE "api.asm"

        ORG   $FFF0
        FDB   cold_start          ; reserved
        FDB   Vec_SWI3_Vector     ; SWI3
        FDB   Vec_SWI3_Vector     ; SWI2 shares the slot
        FDB   Vec_FIRQ_Vector
        FDB   Vec_IRQ_Vector
        FDB   Vec_SWI_Vector      ; SWI: the trap
        FDB   Vec_SWI_Vector      ; NMI
        FDB   $F000               ; RESET

        END
