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
        JSR   draw_vlp
        BRA   print_str
ps_end
        RTS
