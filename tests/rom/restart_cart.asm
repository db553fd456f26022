; A cartridge that restarts the console when the test asks: it records what it found
; at its start, leaves a marker, then waits for a command: the address to jump to,
; and whether to clear the cold-start flag first.
COMMAND EQU   $C908               ; 1: jump, 2: clear the flag, then jump
TARGET  EQU   $C909               ; where to jump (word)
COLD    EQU   $CBFE

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "RESTARTS"
        FCB   $80
        FCB   0
start
        INCLUDE "record_start.inc"
wait
        LDA   COMMAND
        BEQ   wait
        CMPA  #2
        BNE   jump
        LDD   #0
        STD   COLD
jump
        JMP   [TARGET]
