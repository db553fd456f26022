; Text in the ROM's vector font.

; U -> text ended by a byte with bit 7 set; the beam at the first character's
; bottom-left corner; the scale in the T1 latch sets the size (a character is
; 96 x scale beam units high, 88 x scale apart). Lower case draws as capitals and
; codes without a glyph as spaces. Leaves U past the end, the beam off at the end of
; the last cell; A, B, X changed, Y kept.
print_str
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
        BRA   print_str
ps_end
        RTS

; X -> a glyph's pattern list {pattern, dy, dx}... ended by a positive byte, the
; format of Draw_VLp, drawn by a tighter loop: the main screen's texts take some 300
; strokes, and the 50-odd cycles more that Draw_VLp spends on each (its calls, the test
; for a dotted pattern, ZERO released again) would cost a sixth of a frame. Scale
; from the T1 latch. Leaves X past the end, the beam off; A, B changed, Y and U kept.
font_strokes
        LDA   #PCR_DRAW
        STA   <VIA_PCR
fs_next
        LDA   ,X+
        BGT   fs_end
        STA   <VIA_SR
        LDD   ,X++
        STA   <VIA_ORA
        LDA   #ORB_Y_SAMPLE
        STA   <VIA_ORB
        LDA   #ORB_HOLD
        STA   <VIA_ORB
        STB   <VIA_ORA
        CLRA
        STA   <VIA_T1CH
        LDA   #IFR_T1
fs_wait
        BITA  <VIA_IFR
        BEQ   fs_wait
        BRA   fs_next
fs_end
        CLRA
        STA   <VIA_SR
        RTS
