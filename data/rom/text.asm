; Text in the ROM's vector font.

; U -> text ended by a byte with bit 7 set; the beam at the first character's
; bottom-left corner; the scale in the T1 latch sets the size (a character is
; 96 x scale beam units high, 88 x scale apart). Lower case draws as capitals and
; codes without a glyph as spaces. Leaves U past the end, the beam off at the end of
; the last cell; A, B, X changed, Y kept.
print_str
        LDA   #$FF
        STA   rom_text_left
; The same with rom_text_left = how many characters may still be drawn: the rest of
; the text is skipped, so a picture made of texts from elsewhere keeps to its frame.
print_str_left
        LDB   ,U+
        BMI   ps_end
        LDA   rom_text_left
        BEQ   print_str_left
        DECA
        STA   rom_text_left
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
        BRA   print_str_left
ps_end
        RTS
