; Calls one system routine at a time, the way cartridges call them: the test puts
; the routine's address and the registers to call it with into a request block,
; the cartridge loads them, calls the routine with JSR and writes back every
; register it returned with, and the cycles the call took as timer 2 counted them.
REQUEST  EQU   $C900              ; 1: a call is asked for; the cartridge sets 2 when done
ROUTINE  EQU   $C901              ; address called
IN_D     EQU   $C903              ; A, B
IN_X     EQU   $C905
IN_Y     EQU   $C907
IN_U     EQU   $C909
IN_DP    EQU   $C90B
OUT_D    EQU   $C910              ; A, B
OUT_X    EQU   $C912
OUT_Y    EQU   $C914
OUT_U    EQU   $C916
OUT_S    EQU   $C918
OUT_DP   EQU   $C91A
OUT_CC   EQU   $C91B
OUT_T2   EQU   $C91C              ; timer 2 after the call, started at $FFFF before it
STACK_AT EQU   $C91E              ; S when the routine was called
STARTED  EQU   $C920

VIA_T2CL EQU   $D008

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "CALL TEST"
        FCB   $80
        FCB   0

start
        STS   STACK_AT
        LDA   #$A5
        STA   STARTED
wait
        LDA   REQUEST
        CMPA  #1
        BNE   wait
        LDA   IN_DP
        TFR   A,DP
        LDU   IN_U
        LDY   IN_Y
        LDX   IN_X
        LDD   #$FFFF
        STD   VIA_T2CL            ; the high byte's write starts the count
        LDD   IN_D
        JSR   [ROUTINE]
        STD   OUT_D
        LDD   VIA_T2CL            ; reading the low byte first stops the count
        STD   OUT_T2
        TFR   CC,A
        STA   OUT_CC
        STX   OUT_X
        STY   OUT_Y
        STU   OUT_U
        STS   OUT_S
        TFR   DP,A
        STA   OUT_DP
        LDA   #2
        STA   REQUEST
        BRA   wait
