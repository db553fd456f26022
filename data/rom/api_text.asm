; System routines cartridges call: the text family, at their fixed addresses.
;
; Raster text. A text is drawn as 7 raster lines, top first. On each line the beam
; runs right at Vec_Text_Width units a cycle while the shift register puts out one
; byte of the character table per character, every 18 cycles; with the register in
; mode 101 and timer 2's low latch at 0 a bit lasts 2 cycles, bit 7 at the left and
; lit when set. The line starts with one character's time of dark run-up (the loop
; fetches its first character). Then the beam runs back dark as far as it went,
; and 18 cycles with Vec_Text_Height in the Y hold take it to the next line (a
; negative height steps down). A text ends at its first byte with bit 7 set; codes
; $20-$6F are in the table.
;
; Every routine expects DP = $D0, keeps Y and S, changes D and X, and returns with
; the beam held at the centre (ZERO), the ACR back at $98 and the scale at $7F.
; Timer 2's counter, the frame timer, is never touched: only its low latch, which
; the next frame start writes again.

ACR_TEXT    EQU   $94             ; ACR: timer 1 one-shot on PB7, shift out under timer 2
CHAR_FIRST  EQU   $20             ; first code in the character table
CHAR_ROW    EQU   $50             ; bytes in one row of it
CHAR_ROWS   EQU   7
LINE_STEP   EQU   18              ; cycles of the step down to the next raster line
TEXT_SCALE  EQU   $7F             ; scale of the move to a text's position
CHAR_INFINITY EQU $6C
SHIFT_SETTLE EQU  52              ; 5-cycle loops: the shift clock's divider may still
                                  ; count down from its old latch for 256 cycles

        ORG   $F373
; U -> height, width, y, x, text: the size is kept in Vec_Text_HW.
Print_Str_hwyx
        LDD   ,U++
        STD   Vec_Text_HW
; U -> y, x, text.
Print_Str_yx
        LDD   ,U++
; A = y, B = x from where the beam is, at scale $7F; U -> text. Leaves U past it.
Print_Str_d
        JMP   text_move
ships_end
        PULS  D,X                 ; the text
        PULS  B,U,PC              ; the position's x, U

        ORG   $F383
pl_hw_next
        BSR   Print_Str_hwyx

; U -> {height, width, y, x, text}... $00: each entry from the centre. Leaves U on
; the $00, so a caller can test what follows.
Print_List_hw
        LDA   ,U
        BNE   pl_hw_next
        RTS

; U -> {y, x, text}... $00, at least one entry. Leaves U on the $00.
Print_List
        BSR   Print_Str_yx
; The same, where the list may be empty.
Print_List_chk
        LDA   ,U
        BNE   Print_List
        RTS

; X -> the position word.
Print_Ships_x
        LDX   ,X
; X = y:x, A = the marker's code, B = count: the marker, a dash and the count as
; a digit, infinity above 9. U is kept.
Print_Ships
        CMPB  #9
        BLS   .digit
        LDB   #CHAR_INFINITY-'0'
.digit  ADDB  #'0'
        PSHS  U,X,B
        LDB   #'-'
        PSHS  D                   ; marker, dash, digit, then the position's y, x
        LDA   #$80
        STA   3,S                 ; the text ends after the digit
        TFR   X,D
        LEAU  ,S
        BSR   Print_Str_d
        BRA   ships_end

        ORG   $F495
; U -> text, the beam where its top line starts. Leaves U past the text.
Print_Str
        STU   Vec_Str_Ptr
; The text at Vec_Str_Ptr.
        LDA   #ACR_TEXT
        STA   <VIA_ACR
        CLRA
        STA   <VIA_T2CL           ; a bit every 2 cycles
        LDX   #Char_Table-CHAR_FIRST
        LDB   #SHIFT_SETTLE
.settle DECB
        BNE   .settle
.line   LDU   Vec_Str_Ptr
        CLRA
        LDB   Vec_Text_Width
        BSR   text_stroke
        LDB   #$FF
        STB   <VIA_T1CL
        STB   <VIA_T1CH           ; the beam runs right
        LDA   ,U+
        BMI   .back
; 18 cycles a character.
.char   LDA   A,X
        STA   <VIA_SR
        LDA   ,U+
        BPL   .char
; Reading the counter stops timer 1 and so the beam; what it has counted down from
; $FFFF is how far the beam went, and the same count brings it back.
.back   LDB   <VIA_T1CL
        LDA   <VIA_T1CH
        COMA
        COMB
        STB   <VIA_T1CL
        NEG   <VIA_ORA            ; back at the same speed
        BSR   text_run
        LDA   Vec_Text_Height
        CLRB
        BSR   text_stroke
        LDD   #LINE_STEP
        BSR   text_ramp
        LEAX  CHAR_ROW,X
        CMPX  #Char_Table-CHAR_FIRST+CHAR_ROWS*CHAR_ROW
        BNE   .line
        LDA   #TEXT_SCALE
        STA   <VIA_T1LL
        LDD   #ACR_DRAW<<8|PCR_ZERO
        STD   <VIA_ACR            ; ACR, then PCR: ZERO
        RTS

; Sets up a stroke with the beam dark and ZERO released: A into the Y hold, B on
; the DAC, which drives the X integrator.
text_stroke
        STA   <VIA_ORA
        LDA   #PCR_DRAW
        STA   <VIA_PCR
        CLRA
        STA   <VIA_SR
        STA   <VIA_ORB            ; channel 0, switch closed: the Y hold samples
        INCA
        STA   <VIA_ORB            ; switch open
        STB   <VIA_ORA
        RTS

; A = y, B = x: a dark move at the text scale, then the text at U.
text_move
        BSR   text_stroke
        LDD   #TEXT_SCALE
        BSR   text_ramp
        BRA   Print_Str

; D = cycles: the integrators run that long; A changed.
text_ramp
        STB   <VIA_T1CL
text_run
        STA   <VIA_T1CH
        LDA   #IFR_T1
.wait   BITA  <VIA_IFR
        BEQ   .wait
        RTS

        INCLUDE "api_text_font.asm"
