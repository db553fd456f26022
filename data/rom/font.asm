; The ROM's vector font: one pattern list per character, written by font.py.
; Each list starts at the cell's bottom-left corner and ends at the next cell's.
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
        FCB   $00,0,88
        FCB   1
glyph_21  ; !
        FCB   $00,96,32
        FCB   $FF,-64,0
        FCB   $00,-24,0
        FCB   $FF,-8,0
        FCB   $00,0,56
        FCB   1
glyph_22  ; "
        FCB   $00,96,24
        FCB   $FF,-24,0
        FCB   $00,24,16
        FCB   $FF,-24,0
        FCB   $00,-72,48
        FCB   1
glyph_27  ; '
        FCB   $00,96,32
        FCB   $FF,-24,0
        FCB   $00,-72,56
        FCB   1
glyph_28  ; (
        FCB   $00,96,48
        FCB   $FF,-24,-24
        FCB   $FF,-48,0
        FCB   $FF,-24,24
        FCB   $00,0,40
        FCB   1
glyph_29  ; )
        FCB   $00,96,16
        FCB   $FF,-24,24
        FCB   $FF,-48,0
        FCB   $FF,-24,-24
        FCB   $00,0,72
        FCB   1
glyph_2a  ; *
        FCB   $00,24,8
        FCB   $FF,48,48
        FCB   $00,0,-48
        FCB   $FF,-48,48
        FCB   $00,-8,-24
        FCB   $FF,64,0
        FCB   $00,-80,56
        FCB   1
glyph_2b  ; +
        FCB   $00,48,8
        FCB   $FF,0,48
        FCB   $00,-24,-24
        FCB   $FF,48,0
        FCB   $00,-72,56
        FCB   1
glyph_2c  ; ,
        FCB   $00,8,32
        FCB   $FF,-16,-8
        FCB   $00,8,64
        FCB   1
glyph_2d  ; -
        FCB   $00,48,8
        FCB   $FF,0,48
        FCB   $00,-48,32
        FCB   1
glyph_2e  ; .
        FCB   $00,0,32
        FCB   $FF,8,0
        FCB   $00,-8,56
        FCB   1
glyph_2f  ; /
        FCB   $00,0,0
        FCB   $FF,96,64
        FCB   $00,-96,24
        FCB   1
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
        FCB   $00,-80,32
        FCB   1
glyph_31  ; 1
        FCB   $00,80,16
        FCB   $FF,16,16
        FCB   $FF,-96,0
        FCB   $00,0,-16
        FCB   $FF,0,32
        FCB   $00,0,40
        FCB   1
glyph_32  ; 2
        FCB   $00,80,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-64,-64
        FCB   $FF,0,64
        FCB   $00,0,24
        FCB   1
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
        FCB   $00,-48,40
        FCB   1
glyph_34  ; 4
        FCB   $00,0,48
        FCB   $FF,96,0
        FCB   $FF,-64,-48
        FCB   $FF,0,64
        FCB   $00,-32,24
        FCB   1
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
        FCB   $00,-16,88
        FCB   1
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
        FCB   $00,-56,88
        FCB   1
glyph_37  ; 7
        FCB   $00,96,0
        FCB   $FF,0,64
        FCB   $FF,-96,-40
        FCB   $00,0,64
        FCB   1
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
        FCB   $00,-48,40
        FCB   1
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
        FCB   $00,0,72
        FCB   1
glyph_3a  ; :
        FCB   $00,24,32
        FCB   $FF,8,0
        FCB   $00,32,0
        FCB   $FF,8,0
        FCB   $00,-72,56
        FCB   1
glyph_3b  ; ;
        FCB   $00,64,32
        FCB   $FF,8,0
        FCB   $00,-40,0
        FCB   $FF,-24,-8
        FCB   $00,-8,64
        FCB   1
glyph_3c  ; <
        FCB   $00,88,56
        FCB   $FF,-40,-48
        FCB   $FF,-40,48
        FCB   $00,-8,32
        FCB   1
glyph_3d  ; =
        FCB   $00,32,8
        FCB   $FF,0,48
        FCB   $00,32,-48
        FCB   $FF,0,48
        FCB   $00,-64,32
        FCB   1
glyph_3e  ; >
        FCB   $00,88,8
        FCB   $FF,-40,48
        FCB   $FF,-40,-48
        FCB   $00,-8,80
        FCB   1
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
        FCB   $00,0,56
        FCB   1
glyph_41  ; A
        FCB   $00,0,0
        FCB   $FF,64,0
        FCB   $FF,32,32
        FCB   $FF,-32,32
        FCB   $FF,-64,0
        FCB   $00,40,-64
        FCB   $FF,0,64
        FCB   $00,-40,24
        FCB   1
glyph_42  ; B
        FCB   $00,0,0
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
        FCB   $00,0,88
        FCB   1
glyph_43  ; C
        FCB   $00,16,64
        FCB   $FF,-16,-16
        FCB   $FF,0,-32
        FCB   $FF,16,-16
        FCB   $FF,64,0
        FCB   $FF,16,16
        FCB   $FF,0,32
        FCB   $FF,-16,16
        FCB   $00,-80,24
        FCB   1
glyph_44  ; D
        FCB   $00,0,0
        FCB   $FF,96,0
        FCB   $FF,0,40
        FCB   $FF,-24,24
        FCB   $FF,-48,0
        FCB   $FF,-24,-24
        FCB   $FF,0,-40
        FCB   $00,0,88
        FCB   1
glyph_45  ; E
        FCB   $00,0,64
        FCB   $FF,0,-64
        FCB   $FF,96,0
        FCB   $FF,0,64
        FCB   $00,-48,-64
        FCB   $FF,0,48
        FCB   $00,-48,40
        FCB   1
glyph_46  ; F
        FCB   $00,0,0
        FCB   $FF,96,0
        FCB   $FF,0,64
        FCB   $00,-48,-64
        FCB   $FF,0,48
        FCB   $00,-48,40
        FCB   1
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
        FCB   $00,-48,56
        FCB   1
glyph_48  ; H
        FCB   $00,0,0
        FCB   $FF,96,0
        FCB   $00,-96,64
        FCB   $FF,96,0
        FCB   $00,-48,-64
        FCB   $FF,0,64
        FCB   $00,-48,24
        FCB   1
glyph_49  ; I
        FCB   $00,0,16
        FCB   $FF,0,32
        FCB   $00,0,-16
        FCB   $FF,96,0
        FCB   $00,0,-16
        FCB   $FF,0,32
        FCB   $00,-96,40
        FCB   1
glyph_4a  ; J
        FCB   $00,16,0
        FCB   $FF,-16,16
        FCB   $FF,0,32
        FCB   $FF,16,16
        FCB   $FF,80,0
        FCB   $00,-96,24
        FCB   1
glyph_4b  ; K
        FCB   $00,0,0
        FCB   $FF,96,0
        FCB   $00,0,64
        FCB   $FF,-64,-64
        FCB   $00,24,24
        FCB   $FF,-56,40
        FCB   $00,0,24
        FCB   1
glyph_4c  ; L
        FCB   $00,96,0
        FCB   $FF,-96,0
        FCB   $FF,0,64
        FCB   $00,0,24
        FCB   1
glyph_4d  ; M
        FCB   $00,0,0
        FCB   $FF,96,0
        FCB   $FF,-48,32
        FCB   $FF,48,32
        FCB   $FF,-96,0
        FCB   $00,0,24
        FCB   1
glyph_4e  ; N
        FCB   $00,0,0
        FCB   $FF,96,0
        FCB   $FF,-96,64
        FCB   $FF,96,0
        FCB   $00,-96,24
        FCB   1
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
        FCB   $00,0,72
        FCB   1
glyph_50  ; P
        FCB   $00,0,0
        FCB   $FF,96,0
        FCB   $FF,0,48
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-48
        FCB   $00,-48,88
        FCB   1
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
        FCB   $00,0,24
        FCB   1
glyph_52  ; R
        FCB   $00,0,0
        FCB   $FF,96,0
        FCB   $FF,0,48
        FCB   $FF,-16,16
        FCB   $FF,-16,0
        FCB   $FF,-16,-16
        FCB   $FF,0,-48
        FCB   $00,0,32
        FCB   $FF,-48,32
        FCB   $00,0,24
        FCB   1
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
        FCB   $00,-80,24
        FCB   1
glyph_54  ; T
        FCB   $00,96,0
        FCB   $FF,0,64
        FCB   $00,0,-32
        FCB   $FF,-96,0
        FCB   $00,0,56
        FCB   1
glyph_55  ; U
        FCB   $00,96,0
        FCB   $FF,-80,0
        FCB   $FF,-16,16
        FCB   $FF,0,32
        FCB   $FF,16,16
        FCB   $FF,80,0
        FCB   $00,-96,24
        FCB   1
glyph_56  ; V
        FCB   $00,96,0
        FCB   $FF,-96,32
        FCB   $FF,96,32
        FCB   $00,-96,24
        FCB   1
glyph_57  ; W
        FCB   $00,96,0
        FCB   $FF,-96,16
        FCB   $FF,48,16
        FCB   $FF,-48,16
        FCB   $FF,96,16
        FCB   $00,-96,24
        FCB   1
glyph_58  ; X
        FCB   $00,0,0
        FCB   $FF,96,64
        FCB   $00,0,-64
        FCB   $FF,-96,64
        FCB   $00,0,24
        FCB   1
glyph_59  ; Y
        FCB   $00,96,0
        FCB   $FF,-48,32
        FCB   $FF,48,32
        FCB   $00,-48,-32
        FCB   $FF,-48,0
        FCB   $00,0,56
        FCB   1
glyph_5a  ; Z
        FCB   $00,96,0
        FCB   $FF,0,64
        FCB   $FF,-96,-64
        FCB   $FF,0,64
        FCB   $00,0,24
        FCB   1
glyph_5f  ; _
        FCB   $00,0,0
        FCB   $FF,0,64
        FCB   $00,0,24
        FCB   1
font_end
