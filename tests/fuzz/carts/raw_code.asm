; Code from the first byte, with no header: the ROM rejects it, and run from $0000 it
; draws a square by ramping the beam with timer 1, then wanders off through the ROM's
; entry points with whatever the registers hold.
        INCLUDE "../../carts/hardware.inc"

        ORG   $0000
start   LDA   #$D0
        TFR   A,DP
        SETDP $D0
        LDA   #$FF
        STA   <VIA_DDRA
        LDA   #$9F
        STA   <VIA_DDRB
        LDA   #$98
        STA   <VIA_ACR
        LDX   #sides
side    LDA   #PCR_ZERO_BLANK
        STA   <VIA_PCR
        LDA   #ORB_MUX_Y
        STA   <VIA_ORB
        LDA   ,X+
        STA   <VIA_ORA
        LDA   #ORB_HOLD
        STA   <VIA_ORB
        LDA   ,X+
        STA   <VIA_ORA
        LDA   #PCR_DRAW
        STA   <VIA_PCR
        LDA   #$7F
        STA   <VIA_T1CL
        CLR   <VIA_T1CH
wait    LDA   <VIA_IFR
        BITA  #IFR_T1
        BEQ   wait
        CMPX  #sides+8
        BNE   side
        JSR   [$FFFE]
sides   FCB   $40,$00,$00,$40,$C0,$00,$00,$C0
