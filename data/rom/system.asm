; quenrix's own system ROM, 8 KB at $E000-$FFFF.
;
;   $E000-$EFFF  our code, tables and font
;   $F000-$FFEF  the system routines at the addresses cartridges call (api*.asm);
;                SWI in every byte none of them writes: the trap
;   $FFF0-$FFFF  the processor's vectors; the interrupts go through RAM slots

        INCLUDE "hardware.asm"
        INCLUDE "ram.asm"

        SETDP $D0
        ORG   $E000
rom_start
        INCLUDE "reset.asm"
        INCLUDE "frame.asm"
        INCLUDE "text.asm"
        INCLUDE "raster.asm"
        INCLUDE "sound.asm"
        INCLUDE "screens.asm"
        INCLUDE "cart.asm"
        INCLUDE "trap.asm"
        INCLUDE "font.asm"
        INCLUDE "api_angle.asm"
        INCLUDE "api_misc_more.asm"
        INCLUDE "api_draw_more.asm"
rom_end

        INCLUDE "api.asm"

        ORG   $FFF0
        FDB   Cold_Start          ; reserved
        FDB   Vec_SWI3_Vector     ; SWI3
        FDB   Vec_SWI3_Vector     ; SWI2 shares the slot
        FDB   Vec_FIRQ_Vector
        FDB   Vec_IRQ_Vector
        FDB   Vec_SWI_Vector      ; SWI: the trap
        FDB   Vec_SWI_Vector      ; NMI
        FDB   Cold_Start          ; RESET

        END
