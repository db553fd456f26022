; A cartridge with a good header. Its program records what it found at its start
; (stack, direct page, condition codes) and then leaves a marker.

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D               ; music pointer
        FCB   $F8,$50,$20,-$40    ; height, width, y, x
        FCC   "GOOD CART"
        FCB   $80
        FCB   $F8,$40,-$10,-$30
        FCC   "LINE 2"
        FCB   $80
        FCB   0
start
        INCLUDE "record_start.inc"
idle
        BRA   idle
