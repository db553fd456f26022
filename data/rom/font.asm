; The ROM's vector font: one pattern list per character, written by font.py.
; Each list starts at the cell's bottom-left corner; after its end, the move to the
; next cell's.
; Codes $20-$5F have an entry in font_index; a code without a glyph draws as a space.

font_index
        FDB   glyph_20,glyph_21,glyph_22,glyph_20,glyph_20,glyph_20,glyph_20,glyph_27
        FDB   glyph_28,glyph_29,glyph_2a,glyph_2b,glyph_2c,glyph_2d,glyph_2e,glyph_2f
        FDB   glyph_30,glyph_31,glyph_32,glyph_33,glyph_34,glyph_35,glyph_36,glyph_37
        FDB   glyph_38,glyph_39,glyph_3a,glyph_3b,glyph_3c,glyph_3d,glyph_3e,glyph_3f
        FDB   glyph_20,glyph_41,glyph_42,glyph_43,glyph_44,glyph_45,glyph_46,glyph_47
        FDB   glyph_48,glyph_49,glyph_4a,glyph_4b,glyph_4c,glyph_4d,glyph_4e,glyph_4f
        FDB   glyph_50,glyph_51,glyph_52,glyph_53,glyph_54,glyph_55,glyph_56,glyph_57
        FDB   glyph_58,glyph_59,glyph_5a,glyph_20,glyph_20,glyph_20,glyph_20,glyph_5f

glyph_20  ; space
        FCB   1,0,88
glyph_21  ; !
        FCB   $00,96,32
        FCB   $FF,-64,0
        FCB   $00,-24,0
        FCB   $FF,-8,0
        FCB   1,0,56
glyph_22  ; "
        FCB   $00,96,24
        FCB   $FF,-24,0
        FCB   $00,24,16
        FCB   $FF,-24,0
        FCB   1,-72,48
glyph_27  ; '
        FCB   $00,96,32
        FCB   $FF,-24,0
        FCB   1,-72,56
glyph_28  ; (
        FCB   $00,96,48
        FCB   $FF,-24,-24
        FCB   $FF,-48,0
        FCB   $FF,-24,24
        FCB   1,0,40
glyph_29  ; )
        FCB   $00,96,16
        FCB   $FF,-24,24
        FCB   $FF,-48,0
        FCB   $FF,-24,-24
        FCB   1,0,72
glyph_2a  ; *
        FCB   $00,24,8
        FCB   $FF,48,48
        FCB   $00,0,-48
        FCB   $FF,-48,48
        FCB   $00,-8,-24
        FCB   $FF,64,0
        FCB   1,-80,56
glyph_2b  ; +
        FCB   $00,48,8
        FCB   $FF,0,48
        FCB   $00,-24,-24
        FCB   $FF,48,0
        FCB   1,-72,56
glyph_2c  ; ,
        FCB   $00,8,32
        FCB   $FF,-16,-8
        FCB   1,8,64
glyph_2d  ; -
        FCB   $00,48,8
        FCB   $FF,0,48
        FCB   1,-48,32
glyph_2e  ; .
        FCB   $00,0,32
        FCB   $FF,8,0
        FCB   1,-8,56
glyph_2f  ; /
        FCB   $FF,96,64
        FCB   1,-96,24
glyph_30  ; 0
        FCB   $00,0,16
        FCB   $FF,16,-16
        FCB   $FF,64,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-64,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   $00,16,-8
        FCB   $FF,64,48
        FCB   1,-80,32
glyph_31  ; 1
        FCB   $00,80,16
        FCB   $FF,16,16
        FCB   $FF,-96,0
        FCB   $00,0,-16
        FCB   $FF,0,32
        FCB   1,0,40
glyph_32  ; 2
        FCB   $00,80,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-64,-64
        FCB   $FF,0,64
        FCB   1,0,24
glyph_33  ; 3
        FCB   $00,80,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   $FF,16,-16
        FCB   $00,32,24
        FCB   $FF,0,24
        FCB   1,-48,40
glyph_34  ; 4
        FCB   $00,0,48
        FCB   $FF,96,0
        FCB   $FF,-64,-48
        FCB   $FF,0,64
        FCB   1,-32,24
glyph_35  ; 5
        FCB   $00,96,64
        FCB   $FF,0,-64
        FCB   $FF,-40,0
        FCB   $FF,0,48
        FCB   $FF,-16,16
        FCB   $FF,-24,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   $FF,16,-16
        FCB   1,-16,88
glyph_36  ; 6
        FCB   $00,96,48
        FCB   $FF,0,-32
        FCB   $FF,-16,-16
        FCB   $FF,-64,0
        FCB   $FF,-16,16
        FCB   $FF,0,32
        FCB   $FF,16,16
        FCB   $FF,24,0
        FCB   $FF,16,-16
        FCB   $FF,0,-48
        FCB   1,-56,88
glyph_37  ; 7
        FCB   $00,96,0
        FCB   $FF,0,64
        FCB   $FF,-96,-40
        FCB   1,0,64
glyph_38  ; 8
        FCB   $00,48,16
        FCB   $FF,16,-16
        FCB   $FF,16,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   $FF,-16,-16
        FCB   $FF,-16,0
        FCB   $FF,-16,16
        FCB   $FF,0,32
        FCB   $FF,16,16
        FCB   $FF,16,0
        FCB   $FF,16,-16
        FCB   1,-48,40
glyph_39  ; 9
        FCB   $00,40,64
        FCB   $FF,0,-48
        FCB   $FF,16,-16
        FCB   $FF,24,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-64,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   1,0,72
glyph_3a  ; :
        FCB   $00,24,32
        FCB   $FF,8,0
        FCB   $00,32,0
        FCB   $FF,8,0
        FCB   1,-72,56
glyph_3b  ; ;
        FCB   $00,64,32
        FCB   $FF,8,0
        FCB   $00,-40,0
        FCB   $FF,-24,-8
        FCB   1,-8,64
glyph_3c  ; <
        FCB   $00,88,56
        FCB   $FF,-40,-48
        FCB   $FF,-40,48
        FCB   1,-8,32
glyph_3d  ; =
        FCB   $00,32,8
        FCB   $FF,0,48
        FCB   $00,32,-48
        FCB   $FF,0,48
        FCB   1,-64,32
glyph_3e  ; >
        FCB   $00,88,8
        FCB   $FF,-40,48
        FCB   $FF,-40,-48
        FCB   1,-8,80
glyph_3f  ; ?
        FCB   $00,80,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-24,-32
        FCB   $FF,-16,0
        FCB   $00,-16,0
        FCB   $FF,-8,0
        FCB   1,0,56
glyph_41  ; A
        FCB   $FF,64,0
        FCB   $FF,32,32
        FCB   $FF,-32,32
        FCB   $FF,-64,0
        FCB   $00,40,-64
        FCB   $FF,0,64
        FCB   1,-40,24
glyph_42  ; B
        FCB   $FF,96,0
        FCB   $FF,0,48
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-48
        FCB   $00,0,48
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-48
        FCB   1,0,88
glyph_43  ; C
        FCB   $00,16,64
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   $FF,16,-16
        FCB   $FF,64,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   1,-80,24
glyph_44  ; D
        FCB   $FF,96,0
        FCB   $FF,0,40
        FCB   $FF,-24,24
        FCB   $FF,-48,0
        FCB   $FF,-24,-24
        FCB   $FF,0,-40
        FCB   1,0,88
glyph_45  ; E
        FCB   $00,0,64
        FCB   $FF,0,-64
        FCB   $FF,96,0
        FCB   $FF,0,64
        FCB   $00,-48,-64
        FCB   $FF,0,48
        FCB   1,-48,40
glyph_46  ; F
        FCB   $FF,96,0
        FCB   $FF,0,64
        FCB   $00,-48,-64
        FCB   $FF,0,48
        FCB   1,-48,40
glyph_47  ; G
        FCB   $00,80,64
        FCB   $FF,16,-16
        FCB   $FF,0,-32
        FCB   $FF,-16,-16
        FCB   $FF,-64,0
        FCB   $FF,-16,16
        FCB   $FF,0,32
        FCB   $FF,16,16
        FCB   $FF,32,0
        FCB   $FF,0,-32
        FCB   1,-48,56
glyph_48  ; H
        FCB   $FF,96,0
        FCB   $00,-96,64
        FCB   $FF,96,0
        FCB   $00,-48,-64
        FCB   $FF,0,64
        FCB   1,-48,24
glyph_49  ; I
        FCB   $00,0,16
        FCB   $FF,0,32
        FCB   $00,0,-16
        FCB   $FF,96,0
        FCB   $00,0,-16
        FCB   $FF,0,32
        FCB   1,-96,40
glyph_4a  ; J
        FCB   $00,16,0
        FCB   $FF,-16,16
        FCB   $FF,0,32
        FCB   $FF,16,16
        FCB   $FF,80,0
        FCB   1,-96,24
glyph_4b  ; K
        FCB   $FF,96,0
        FCB   $00,0,64
        FCB   $FF,-64,-64
        FCB   $00,24,24
        FCB   $FF,-56,40
        FCB   1,0,24
glyph_4c  ; L
        FCB   $00,96,0
        FCB   $FF,-96,0
        FCB   $FF,0,64
        FCB   1,0,24
glyph_4d  ; M
        FCB   $FF,96,0
        FCB   $FF,-48,32
        FCB   $FF,48,32
        FCB   $FF,-96,0
        FCB   1,0,24
glyph_4e  ; N
        FCB   $FF,96,0
        FCB   $FF,-96,64
        FCB   $FF,96,0
        FCB   1,-96,24
glyph_4f  ; O
        FCB   $00,0,16
        FCB   $FF,16,-16
        FCB   $FF,64,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-64,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   1,0,72
glyph_50  ; P
        FCB   $FF,96,0
        FCB   $FF,0,48
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-48
        FCB   1,-48,88
glyph_51  ; Q
        FCB   $00,0,16
        FCB   $FF,16,-16
        FCB   $FF,64,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-64,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   $00,24,24
        FCB   $FF,-24,24
        FCB   1,0,24
glyph_52  ; R
        FCB   $FF,96,0
        FCB   $FF,0,48
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-48
        FCB   $00,0,32
        FCB   $FF,-48,32
        FCB   1,0,24
glyph_53  ; S
        FCB   $00,16,0
        FCB   $FF,-16,16
        FCB   $FF,0,32
        FCB   $FF,16,16
        FCB   $FF,16,0
        FCB   $FF,16,-16
        FCB   $FF,0,-32
        FCB   $FF,16,-16
        FCB   $FF,16,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   1,-80,24
glyph_54  ; T
        FCB   $00,96,0
        FCB   $FF,0,64
        FCB   $00,0,-32
        FCB   $FF,-96,0
        FCB   1,0,56
glyph_55  ; U
        FCB   $00,96,0
        FCB   $FF,-80,0
        FCB   $FF,-16,16
        FCB   $FF,0,32
        FCB   $FF,16,16
        FCB   $FF,80,0
        FCB   1,-96,24
glyph_56  ; V
        FCB   $00,96,0
        FCB   $FF,-96,32
        FCB   $FF,96,32
        FCB   1,-96,24
glyph_57  ; W
        FCB   $00,96,0
        FCB   $FF,-96,16
        FCB   $FF,48,16
        FCB   $FF,-48,16
        FCB   $FF,96,16
        FCB   1,-96,24
glyph_58  ; X
        FCB   $FF,96,64
        FCB   $00,0,-64
        FCB   $FF,-96,64
        FCB   1,0,24
glyph_59  ; Y
        FCB   $00,96,0
        FCB   $FF,-48,32
        FCB   $FF,48,32
        FCB   $00,-48,-32
        FCB   $FF,-48,0
        FCB   1,0,56
glyph_5a  ; Z
        FCB   $00,96,0
        FCB   $FF,0,64
        FCB   $FF,-96,-64
        FCB   $FF,0,64
        FCB   1,0,24
glyph_5f  ; _
        FCB   $FF,0,64
        FCB   1,0,24
font_end
