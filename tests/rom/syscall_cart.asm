; A cartridge that calls a system routine at $F192, which our ROM does not provide:
; the trap screen must show it, and nothing after the call may run.
MARKER  EQU   $C900

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "CALLER"
        FCB   $80
        FCB   0
start
        JSR   $F192
        LDA   #$A5
        STA   MARKER
idle
        BRA   idle
