; A cartridge for the headless runner's tests: over and over it zeroes the beam,
; draws a square and a diagonal at two brightnesses, then copies the buttons
; (sound chip register 14) to BUTTONS and counts its passes in PASSES.
        INCLUDE "../carts/hardware.inc"

BUTTONS EQU     $C880
PASSES  EQU     $C881

        ORG     $0000
start   LDS     #$CBFF
        LDA     #$80            ; PB7 follows timer 1: RAMP while it counts
        STA     VIA_ACR
        CLR     PASSES
pass    LDA     #PCR_ZERO_BLANK
        STA     VIA_PCR
        LDA     #PCR_BLANK
        STA     VIA_PCR
        LDX     #strokes
.stroke LDA     ,X+             ; brightness; 0 ends the list
        BEQ     .buttons
        LDB     #ORB_MUX_BRIGHT
        STB     VIA_ORB
        STA     VIA_ORA
        CLRB                    ; ORB_MUX_Y with the hold switch closed
        STB     VIA_ORB
        LDA     ,X+             ; dy
        STA     VIA_ORA
        INCB                    ; open the switch: Y keeps its value
        STB     VIA_ORB
        LDA     ,X+             ; dx, straight into the X integrator
        STA     VIA_ORA
        LDA     #PCR_DRAW
        STA     VIA_PCR
        LDD     ,X++            ; cycles the stroke lasts
        STB     VIA_T1CL
        STA     VIA_T1CH
        LDA     #IFR_T1
.wait   BITA    VIA_IFR
        BEQ     .wait
        LDA     #PCR_BLANK
        STA     VIA_PCR
        BRA     .stroke
.buttons
        LDA     #14
        STA     VIA_ORA
        LDA     #ORB_PSG_LATCH|ORB_HOLD
        STA     VIA_ORB
        LDA     #ORB_PSG_READ|ORB_HOLD
        STA     VIA_ORB
        LDA     VIA_ORA
        STA     BUTTONS
        LDA     #ORB_HOLD
        STA     VIA_ORB
        INC     PASSES
        BRA     pass

; brightness, dy, dx, cycles
strokes FCB     100, 50, 0
        FDB     100
        FCB     100, 0, 50
        FDB     100
        FCB     100, -50, 0
        FDB     100
        FCB     100, 0, -50
        FDB     100
        FCB     50, 30, 30
        FDB     120
        FCB     0
