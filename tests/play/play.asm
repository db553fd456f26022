; Test cartridge for the window tests. Every pass it draws one horizontal line
; through the centre of the screen, at full brightness, from near the left edge
; to near the right edge, and it sounds channel A (period 500: 187.5 Hz)
; while button 1 is held, silence otherwise.
;
; The VIA as this console wires it:
;   ORA  -> DAC and the sound chip's data bus
;   ORB  bit 0 sample-and-hold switch (0 = the selected hold follows the DAC),
;        bits 2-1 multiplexer channel (0 Y, 1 offset, 2 brightness),
;        bits 4-3 sound chip BDIR and BC1, bit 7 RAMP (0 = integrators run)
;   PCR  CA2 = ZERO, CB2 = BLANK (codes 110 low, 111 high)

ORB     EQU     $D000
ORA     EQU     $D001
ACR     EQU     $D00B
PCR     EQU     $D00C

; Port B values; all keep RAMP off (bit 7) and the hold switch open (bit 0).
PSG_LATCH EQU   $99             ; BDIR, BC1 = 11: latch a register number
PSG_WRITE EQU   $91             ; 10: write the selected register
PSG_READ  EQU   $89             ; 01: read the selected register
PSG_IDLE  EQU   $81             ; 00: bus inactive

PCR_ZERO_BLANK EQU $CC          ; ZERO held, beam off
PCR_BLANK      EQU $CE          ; beam free, off
PCR_DRAW       EQU $EE          ; beam free, on

        ORG     $0000
start   LDS     #$CBEA
        CLR     ACR             ; RAMP from ORB bit 7, BLANK from CB2
        LDA     #PCR_ZERO_BLANK
        STA     PCR
        LDA     #7              ; mixer: tone A only
        LDB     #$3E
        JSR     psg_write
        LDA     #0              ; channel A period 0x01F4 = 500
        LDB     #$F4
        JSR     psg_write
        LDA     #1
        LDB     #$01
        JSR     psg_write

pass    JSR     psg_read_buttons
        LDB     #0              ; amplitude 0 while button 1 is up (bit 0 set)
        BITA    #$01
        BNE     amp
        LDB     #15
amp     LDA     #8
        JSR     psg_write

        LDA     #PCR_ZERO_BLANK
        STA     PCR             ; beam back to the centre
        LDA     #$84            ; channel 2, switch closed: brightness
        STA     ORB
        LDA     #$7F
        STA     ORA             ; brightness 127
        LDA     #$80            ; channel 0: Y hold at the middle, no vertical motion
        STA     ORB
        CLR     ORA
        LDA     #$82            ; channel 1: offset at the middle
        STA     ORB
        CLR     ORA
        LDA     #PSG_IDLE       ; switch open
        STA     ORB
        LDA     #$C0            ; DAC 0x40: 64 units a cycle to the left
        STA     ORA
        LDA     #PCR_BLANK
        STA     PCR
        LDA     #$01            ; RAMP on
        STA     ORB
        LDX     #30             ; 30 loops of 8 cycles
left    LEAX    -1,X
        BNE     left
        LDA     #PSG_IDLE       ; RAMP off
        STA     ORB
        LDA     #$40            ; DAC 0xC0: 64 units a cycle to the right
        STA     ORA
        LDA     #PCR_DRAW
        STA     PCR
        LDA     #$01
        STA     ORB
        LDX     #60
right   LEAX    -1,X
        BNE     right
        LDA     #PSG_IDLE
        STA     ORB
        LDA     #PCR_BLANK
        STA     PCR
        BRA     pass

; Register A = B.
psg_write
        STA     ORA
        LDA     #PSG_LATCH
        STA     ORB
        LDA     #PSG_IDLE
        STA     ORB
        STB     ORA
        LDA     #PSG_WRITE
        STA     ORB
        LDA     #PSG_IDLE
        STA     ORB
        RTS

; A = register 14: the buttons, active low.
psg_read_buttons
        LDA     #14
        STA     ORA
        LDA     #PSG_LATCH
        STA     ORB
        LDA     #PSG_IDLE
        STA     ORB
        LDA     #PSG_READ
        STA     ORB
        LDA     ORA
        LDB     #PSG_IDLE
        STB     ORB
        RTS
