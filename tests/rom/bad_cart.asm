; A cartridge whose first line runs past 32 characters before its $80: the ROM
; must not start it, or the marker appears.
MARKER  EQU   $C900

        ORG   0
        FCC   "g 2026 A FIRST LINE FAR TOO LONG TO BE ONE"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "BAD CART"
        FCB   $80
        FCB   0
start
        LDA   #$A5
        STA   MARKER
idle
        BRA   idle
