; The raster text's drawing, behind Print_Str and Print_Str_d (api_text.asm).
;
; A text is 7 raster lines, top first. On each line the beam runs right at
; Vec_Text_Width units a cycle while the shift register puts out one byte of the
; character table per character, every 18 cycles; with the register in mode 101
; and timer 2's low latch at 0 a bit lasts 2 cycles, bit 7 at the left and lit
; when set. The first dot comes 11 cycles after the line starts. A text ends at
; its first byte with bit 7 set; codes $20-$6F are in the table.
;
; Between lines the beam goes back dark, and for the last 25 cycles of the way it
; also steps down with Vec_Text_Height in the Y hold (a negative height goes
; down), so lines are 25 x |height| units apart whatever the text's length. It
; goes back at full speed (-128 on the DAC) when the line's length allows an
; exact return: a line of F cycles at width W comes back in F x W / 128 cycles, so
; the line is stretched, dark, to a multiple of 128 / gcd(W, 128) cycles. When
; that costs more than it saves (odd widths, short texts), it goes back at the
; line's own speed, as long as it went.

ACR_TEXT     EQU   $94            ; ACR: timer 1 one-shot on PB7, shift out under timer 2
CHAR_FIRST   EQU   $20            ; first code in the character table
CHAR_ROW     EQU   $50            ; bytes in one row of it
CHAR_ROWS    EQU   7
CHAR_CYCLES  EQU   18             ; a character's time on a line
LINE_TAIL    EQU   8              ; a line's cycles beyond 18 a character: its last dots
LINE_STEP    EQU   25             ; cycles of the step down to the next line
BACK_FAST    EQU   $80            ; DAC -128: the way back at full speed
TEXT_SCALE   EQU   $7F            ; scale of Print_Str_d's move
MOVE_LEAD    EQU   13             ; Print_Str_d's dark run at the text's speed after its
                                  ; move: its first dot comes 24 cycles after the move
SHIFT_SETTLE EQU   256            ; the shift clock's divider may still count down from
                                  ; its old latch for 256 cycles

; The body's locals on the stack.
LOC_FWD      EQU   0              ; a line's cycles
LOC_DAC      EQU   2              ; the DAC on the way back
LOC_BACK     EQU   3              ; cycles of the way back before the step down
LOC_SCALE    EQU   5              ; the scale given back at the end
LOC_PLAIN    EQU   6              ; the line's cycles before any stretch
LOC_SIZE     EQU   8

; The shift register out under timer 2, a bit every 2 cycles once the divider has
; run out; the beam dark.
raster_clock
        LDA   #ACR_TEXT
        STA   <VIA_ACR
        CLRA
        STA   <VIA_T2CL
        STA   <VIA_SR
        RTS

; A into the Y hold, B on the DAC, which drives the X integrator; ZERO released.
raster_hold
        STA   <VIA_ORA
        LDA   #PCR_DRAW
        STA   <VIA_PCR
        LDA   #ORB_Y_SAMPLE
        STA   <VIA_ORB
        INCA
        STA   <VIA_ORB            ; ORB_HOLD: the switch open
        STB   <VIA_ORA
        RTS

; D = cycles: the integrators run that long; B changed.
raster_ramp
        BSR   raster_start
        LDB   #IFR_T1
.wait   BITB  <VIA_IFR
        BEQ   .wait
        RTS

; D = cycles: the integrators start, timer 1 counting them.
raster_start
        STB   <VIA_T1CL
        STA   <VIA_T1CH
        RTS

; Print_Str: U -> text, the beam where its top line starts. Leaves U past the text,
; the caller's scale in the latch, the beam at the centre with ZERO held, ACR $98.
; D and X changed.
raster_print
        PSHS  Y
        LEAS  -LOC_SIZE,S
        LDA   <VIA_T1LL
        STA   LOC_SCALE,S
        BSR   raster_clock
        CLRA
        CLRB
        BSR   raster_hold         ; the beam stands still while the clock settles
        LDD   #SHIFT_SETTLE
        BSR   raster_start
        BRA   raster_body

; Print_Str_d: A = y, B = x, a dark move from where the beam is at scale $7F, then
; the text at U. Leaves the scale at $7F.
raster_move
        PSHS  Y
        LEAS  -LOC_SIZE,S
        PSHS  D
        BSR   raster_clock        ; the clock settles during the move
        PULS  D
        BSR   raster_hold
        LDD   #TEXT_SCALE
        STB   LOC_SCALE,S
        BSR   raster_ramp
        CLRA
        LDB   Vec_Text_Width
        BSR   raster_hold
        LDD   #MOVE_LEAD
        BSR   raster_ramp         ; the clock has settled: this took over 256 cycles
; Timer 1 counts out the clock's settling, the beam still (after a move, its flag
; is up already). The line's length, and how the beam comes back from it, are
; worked out meanwhile.
raster_body
        STU   Vec_Str_Ptr
        LDX   #LINE_TAIL
.count  LDA   ,U+
        BMI   .counted
        LEAX  CHAR_CYCLES,X
        BRA   .count
.counted
        CMPX  #LINE_TAIL
        LBEQ  raster_end          ; no character: nothing to draw
        STX   LOC_PLAIN,S
        STX   LOC_FWD,S
        STX   LOC_BACK,S
        LDB   Vec_Text_Width
        NEGB
        STB   LOC_DAC,S           ; back at the line's own speed
        NEGB
        BLE   .chosen             ; no width, or a leftward one
        LDA   #$80
.even   BITB  #1                  ; m = 128 / gcd(W, 128)
        BNE   .odd
        LSRB
        LSRA
        BRA   .even
.odd    NEGA
        PSHS  A                   ; -m: the mask of multiples of m
        NEGA
        DECA
        TFR   A,B
        CLRA
        ADDD  LOC_PLAIN+1,S
        ANDB  ,S+                 ; the line stretched to a multiple of m
        TFR   D,Y
        PSHS  A                   ; its cycles x W / 128: the way back at full speed
        LDA   Vec_Text_Width
        MUL
        PSHS  D
        LDA   2,S
        LDB   Vec_Text_Width
        MUL
        ADDB  ,S
        ADCA  #0
        LSL   1,S
        ROLB
        ROLA
        LEAS  3,S
        CMPD  #LINE_STEP+1
        BLO   .chosen             ; shorter than the step down
        PSHS  D
        TFR   Y,D
        SUBD  LOC_PLAIN+2,S
        ADDD  ,S
        CMPD  LOC_PLAIN+2,S
        PULS  D
        BHS   .chosen             ; the stretch costs more than the speed saves
        STY   LOC_FWD,S
        STD   LOC_BACK,S
        LDA   #BACK_FAST
        STA   LOC_DAC,S
.chosen LDD   LOC_BACK,S
        SUBD  #LINE_STEP
        STD   LOC_BACK,S
        LDX   #Char_Table-CHAR_FIRST
        LDU   Vec_Str_Ptr
        LDD   LOC_FWD,S
        STB   <VIA_T1CL           ; the first line's latch: the settling's count is loaded
        LDB   #IFR_T1
.settle BITB  <VIA_IFR
        BEQ   .settle
; Each line: the beam at its start, the Y hold at 0, U at the text, the latch's low
; byte set. Whatever needs no beam is done while a ramp runs.
.line   LDA   Vec_Text_Width
        STA   <VIA_ORA
        LDB   LOC_FWD,S
        LDA   ,U+
        STB   <VIA_T1CH           ; the beam runs right
        NOP                       ; the first dot 11 cycles on
; 18 cycles a character.
.char   LDA   A,X
        STA   <VIA_SR
        LDA   ,U+
        BPL   .char
        LDB   LOC_BACK+1,S
        STB   <VIA_T1CL
        LEAX  CHAR_ROW,X
        CMPX  #Char_Table-CHAR_FIRST+CHAR_ROWS*CHAR_ROW
        BEQ   raster_end
        LDB   #IFR_T1
.run    BITB  <VIA_IFR
        BEQ   .run
        LDD   LOC_DAC,S           ; and the way back's high byte
        STA   <VIA_ORA
        STB   <VIA_T1CH           ; back, the Y hold still at 0
        LDU   Vec_Str_Ptr
        LDA   #LINE_STEP
        STA   <VIA_T1CL
        LDA   Vec_Text_Height
        LDB   #IFR_T1
.back   BITB  <VIA_IFR
        BEQ   .back
        STA   <VIA_ORA
        LDD   #ORB_Y_SAMPLE<<8|ORB_HOLD
        STA   <VIA_ORB
        STB   <VIA_ORB            ; the height in the Y hold
        LDB   LOC_DAC,S
        STB   <VIA_ORA
        STA   <VIA_T1CH           ; A = 0: down, and the last of the way back
        LDB   LOC_FWD+1,S
        STB   <VIA_T1CL
        LDB   #IFR_T1
.step   BITB  <VIA_IFR
        BEQ   .step
        CLRA
        STA   <VIA_ORA
        STA   <VIA_ORB
        INCA
        STA   <VIA_ORB            ; the Y hold at 0 again
        BRA   .line
raster_end
        LDB   #IFR_T1
.last   BITB  <VIA_IFR
        BEQ   .last
        LDA   LOC_SCALE,S
        STA   <VIA_T1LL
        CLRA
        STA   <VIA_SR
        LDD   #ACR_DRAW<<8|PCR_ZERO
        STD   <VIA_ACR            ; ACR, then PCR: ZERO
        LEAS  LOC_SIZE,S
        PULS  Y,PC
