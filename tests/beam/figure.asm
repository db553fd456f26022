; A test cartridge that draws a fixed figure every frame through the VIA: a bright
; square and a dim diagonal, each started from the centre after zeroing the beam.
;
; Each stroke holds Y on the multiplexer, puts X on port A and runs timer 1 one-shot
; with PB7 as RAMP, so a stroke is exactly rate x length beam units long. At 100
; beam units a pixel of the 330 x 410 window (centre at pixel 165, 205):
;   square:   (115, 55) - (215, 55) - (215, 155) - (115, 155) - back, brightness 127
;   diagonal: (115, 255) - (215, 355), brightness 64
;   dot:      (265, 105), brightness 127: the beam on while it stands still

VIA_ORB   EQU $D000
VIA_ORA   EQU $D00F          ; port A without handshake
VIA_T1CL  EQU $D004
VIA_T1CH  EQU $D005
VIA_ACR   EQU $D00B
VIA_PCR   EQU $D00C
VIA_IFR   EQU $D00D

IFR_T1    EQU $40
ACR_T1PB7 EQU $80            ; timer 1 one-shot, driving PB7 (RAMP)

; PCR: CA2 is ZERO and CB2 is BLANK; code 110 holds a line low, 111 high.
PCR_ZERO  EQU $CC            ; ZERO on, beam off
PCR_DARK  EQU $CE            ; ZERO off, beam off
PCR_LIT   EQU $EE            ; ZERO off, beam on

; Port B: multiplexer channel in bits 2-1, bit 0 low closes the sample-and-hold.
MUX_Y     EQU $00            ; channel 0, switch closed
MUX_HOLD  EQU $01            ; switch open: every hold keeps its value
MUX_OFS   EQU $02            ; channel 1, switch closed
MUX_BRT   EQU $04            ; channel 2, switch closed

; Figure commands: a stroke is brightness, Y, X, length (0 brightness = a move in
; the dark); ZERO returns the beam to the centre; END starts the figure again.
ZERO      EQU $FE
END       EQU $FF

          ORG $0000
start     LDA #ACR_T1PB7
          STA VIA_ACR
          LDA #PCR_DARK
          STA VIA_PCR
          LDA #MUX_OFS        ; offset hold at 0 (port A 0): no drift on X or Y
          STA VIA_ORB
          CLRA
          STA VIA_ORA
          LDA #MUX_HOLD
          STA VIA_ORB

figure    LDX #strokes
next      LDA ,X+
          CMPA #END
          BEQ figure
          CMPA #ZERO
          BNE stroke
          LDB #PCR_ZERO
          STB VIA_PCR
          LDB #PCR_DARK
          STB VIA_PCR
          BRA next

stroke    LDB #MUX_BRT
          STB VIA_ORB
          STA VIA_ORA         ; brightness
          LDB #MUX_Y
          STB VIA_ORB
          LDB ,X+
          STB VIA_ORA         ; Y, held once the switch opens
          LDB #MUX_HOLD
          STB VIA_ORB
          LDB ,X+
          STB VIA_ORA         ; X, straight from the DAC
          TSTA
          BEQ dark
          LDB #PCR_LIT
          STB VIA_PCR
dark      LDB ,X+
          STB VIA_T1CL
          CLRB
          STB VIA_T1CH        ; PB7 low: the integrators run for the length
wait      LDB VIA_IFR
          BITB #IFR_T1
          BEQ wait
          LDB #PCR_DARK
          STB VIA_PCR
          BRA next

strokes   FCB ZERO
          FCB 0, 75, -25, 200       ; to the square's top-left corner
          FCB 127, 0, 100, 100      ; top edge, to the right
          FCB 127, -100, 0, 100     ; right edge, down
          FCB 127, 0, -100, 100     ; bottom edge, to the left
          FCB 127, 100, 0, 100      ; left edge, up
          FCB ZERO
          FCB 0, -50, -50, 100      ; to the diagonal's top-left end
          FCB 64, -100, 100, 100    ; the diagonal, down and to the right
          FCB ZERO
          FCB 0, 100, 100, 100      ; to the dot
          FCB 127, 0, 0, 0          ; length 0: PB7 rises again before the beam moves
          FCB END
