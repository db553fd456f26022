; The console's hardware as this ROM drives it.
;
; The 6522 VIA sits at $D000-$D00F, so every routine here runs with DP = $D0 and
; reaches its registers through direct addressing.
;
;   PA0-PA7 -> DAC (beam) and the sound chip's data bus
;   PB0     -> sample-and-hold switch (0 = the selected hold follows the DAC)
;   PB1-PB2 -> multiplexer channel: 0 Y, 1 zero reference, 2 brightness, 3 none;
;              the same channel routes joystick pot 0-3 to the comparator
;   PB3-PB4 -> sound chip bus control (BC1, BDIR)
;   PB5     <- joystick comparator: 1 while the selected pot is above the DAC
;   PB7     -> RAMP, driven by timer 1 (ACR bit 7): the integrators run while it is low
;   CA2     -> ZERO (low: the beam is pulled back to the centre)
;   CB2/SR  -> BLANK: in shift-out mode 110 the shift register's output lights the beam

VIA_ORB     EQU   $D000           ; port B
VIA_ORA     EQU   $D001           ; port A (with handshake)
VIA_DDRB    EQU   $D002
VIA_DDRA    EQU   $D003
VIA_T1CL    EQU   $D004           ; writing sets the low latch: the drawing "scale"
VIA_T1CH    EQU   $D005           ; writing loads the counter and starts the ramp
VIA_T1LL    EQU   $D006
VIA_T1LH    EQU   $D007
VIA_T2CL    EQU   $D008
VIA_T2CH    EQU   $D009
VIA_SR      EQU   $D00A
VIA_ACR     EQU   $D00B
VIA_PCR     EQU   $D00C
VIA_IFR     EQU   $D00D
VIA_IER     EQU   $D00E
VIA_ORA_NH  EQU   $D00F           ; port A without handshake

IFR_T1      EQU   $40
IFR_T2      EQU   $20
IER_ALL_OFF EQU   $7F

; ACR: timer 1 one-shot with its output on PB7 (RAMP), shift register mode 110
; (shift out at the system clock), so the pattern written to SR is the beam.
ACR_DRAW    EQU   $98
; PCR: CB2 held low (BLANK comes from the shift register anyway); CA2 high releases
; ZERO, CA2 low holds the beam at the centre.
PCR_DRAW    EQU   $CE
PCR_ZERO    EQU   $CC

DDRB_OUT    EQU   $9F             ; PB5 (comparator) and PB6 (cartridge line) are inputs
DDRA_OUT    EQU   $FF

; Port B values: multiplexer channel and switch, sound bus state.
ORB_Y_SAMPLE      EQU   $00       ; channel 0, switch closed: the Y hold follows the DAC
ORB_HOLD          EQU   $01       ; switch open: every hold keeps its value
        IF    ORB_HOLD-ORB_Y_SAMPLE-1
        ERROR "the font's stroke makes ORB_HOLD with INCA from ORB_Y_SAMPLE"
        ENDIF
ORB_ZERO_SAMPLE   EQU   $02       ; channel 1, switch closed: the zero reference
ORB_BRIGHT_SAMPLE EQU   $04       ; channel 2, switch closed: the brightness
ORB_POT_X         EQU   $01       ; pot 0 (horizontal) on the comparator, switch open
ORB_POT_Y         EQU   $03       ; pot 1 (vertical)
ORB_PSG_IDLE      EQU   $01       ; BDIR, BC1 = 00: the sound chip's bus is inactive
ORB_PSG_READ      EQU   $09       ; 01: the chip drives port A with the selected register
ORB_PSG_WRITE     EQU   $11       ; 10: the chip stores port A in the selected register
ORB_PSG_LATCH     EQU   $19       ; 11: the chip takes port A as the register number

; The sound chip's registers.
PSG_TONE_A  EQU   0               ; fine, coarse period pairs: 0-1 A, 2-3 B, 4-5 C
PSG_NOISE   EQU   6
PSG_MIXER   EQU   7               ; bits 0-2 tone off, 3-5 noise off (A, B, C)
PSG_AMP_A   EQU   8               ; amplitudes 8, 9, 10
PSG_PORT    EQU   14              ; the I/O port: the four buttons, active low
MIXER_OFF   EQU   $3F

SWI_OPCODE  EQU   $3F             ; the trap byte that fills every unused ROM byte
