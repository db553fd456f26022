; Text in the ROM's vector font.

; U -> text ended by a byte with bit 7 set; the beam at the first character's
; bottom-left corner; the scale in the T1 latch sets the size (a character is
; 96 x scale beam units high, 88 x scale apart). Lower case draws as capitals and
; codes without a glyph as spaces. Leaves U past the end, the beam off where the last
; glyph's strokes end (every caller zeroes it next); A, B, X changed, Y kept.
print_str
        PSHS  Y
        LDA   #PCR_DRAW
        STA   <VIA_PCR
        CLRA
        STA   <VIA_SR
        LDY   #0                  ; no move owed at the first cell's corner
ps_next
        LDB   ,U+
        BMI   ps_end
        CMPB  #$60
        BLO   ps_upper
        SUBB  #$20
ps_upper
        SUBB  #$20
        BHS   ps_glyph
        CLRB
ps_glyph
        ASLB
        LDX   #font_index
        LDX   B,X
        JSR   font_strokes
        BRA   ps_next
ps_end
        PULS  Y,PC

; One stroke: D = dy, dx; timer 1 run out. Leaves X past the next pattern, which is
; in A with N and Z set by it. STD stores ORB, then ORA: the switch opens on dy, then
; dx goes on the DAC. Reading T1C-H, as CLR does first, changes nothing.
fs_stroke MACRO
        STA   <VIA_ORA
        LDA   #ORB_Y_SAMPLE
        STA   <VIA_ORB
        INCA                      ; ORB_HOLD
        STD   <VIA_ORB
        CLR   <VIA_T1CH
        LDA   #IFR_T1
.wait   BITA  <VIA_IFR
        BEQ   .wait
        LDA   ,X+
        ENDM

; Y = the blank move owed from the last glyph (dy, dx), X -> a glyph: its pattern
; list {pattern, dy, dx}... ended by a positive byte, then the move to the next cell.
; The owed move and the glyph's first move are made as one where the glyph starts
; with a move and the sum is in the DAC's range: a stroke saved per character. Returns
; Y = the glyph's move to the next cell, not made yet; X past it; A, B changed, U kept.
; The PCR in its drawing state, the scale in the T1 latch, the shift register
; shifted out to 0. The main screen's texts take some 200 strokes: this tight loop
; spares the 50-odd cycles more that Draw_VLp spends on each. The pattern is written
; to the shift register only where it changes: shifted out once, $FF or $00 holds
; CB2 (the beam's blanking) through the strokes that follow.
font_strokes
        TFR   Y,D
        TST   ,X
        BNE   fs_apart
        ADDB  2,X                 ; the dy always fit, only the dx may not
        BVS   fs_undo
        ADDA  1,X
        LEAX  3,X
        BRA   fs_dark_d
fs_undo
        SUBB  2,X
fs_apart
        LEAY  ,Y
        BNE   fs_dark_d
        LDA   ,X+
        BGT   fs_end
fs_lit
        STA   <VIA_SR
fs_lit_more
        LDD   ,X++
        fs_stroke
        BMI   fs_lit_more
        BNE   fs_end
fs_dark
        STA   <VIA_SR
fs_dark_more
        LDD   ,X++
fs_dark_d
        fs_stroke
        BEQ   fs_dark_more
        BMI   fs_lit
fs_end
        CLRA
        STA   <VIA_SR
        LDY   ,X++
        RTS
