; Every routine of the text family called once a picture the way cartridges call
; them, each text at a place of its own on the screen.
        INCLUDE "text.inc"

calls   LDA   #$7F
        JSR   intensity
        LDA   #$FF
        STA   VIA_T1CL            ; a game's scale: Print_Str_d moves at $7F all the same
        LDU   #str_d
        LDD   #$7090              ; y 112, x -112
        JSR   Print_Str_d
        JSR   record              ; slot 0

        LDU   #yx
        JSR   Print_Str_yx
        JSR   record              ; slot 1

        LDU   #hwyx
        JSR   Print_Str_hwyx
        JSR   record              ; slot 2

        LDD   #$F848
        STD   Vec_Text_HW
        LDA   #$5F
        JSR   intensity
        LDU   #list
        JSR   Print_List
        JSR   record              ; slot 3

        LDU   #empty_list
        JSR   Print_List_chk
        JSR   record              ; slot 4

        LDU   #list_hw
        JSR   Print_List_hw
        JSR   record              ; slot 5

        LDD   #$F848
        STD   Vec_Text_HW
        LDA   #$7F
        JSR   intensity
        LDU   #MAGIC_U
        LDX   #$E090              ; y -32, x -112
        LDD   #$6803              ; the ship, three of them
        JSR   Print_Ships
        JSR   record              ; slot 6

        LDX   #ships_at
        LDD   #$690C              ; the man, twelve of them
        JSR   Print_Ships_x
        JSR   record              ; slot 7

        LDD   #$C090              ; y -64, x -112
        JSR   move
        LDA   #$33
        STA   VIA_T1CL            ; the caller's scale, which Print_Str gives back
        LDU   #bare
        JSR   Print_Str
        JSR   record              ; slot 8

        LDU   #empty
        JSR   Print_Str
        JSR   record              ; slot 9
        RTS

str_d   FCC   "PRINT_STR_D 1"
        FCB   $80
str_d_end
yx      FCB   $58,$90
        FCC   "YX"
        FCB   $80
yx_end
hwyx    FCB   $F0,$30,$40,$90     ; height -16, width 48
        FCC   "HWYX"
        FCB   $80
hwyx_end
list    FCB   $20,$90
        FCC   "LIST A"
        FCB   $80
        FCB   $10,$90
        FCC   "LIST B"
        FCB   $80
list_end
        FCB   0
empty_list
        FCB   0
list_hw FCB   $FA,$40,$00,$90     ; height -6, width 64
        FCC   "HW A"
        FCB   $80
        FCB   $F6,$38,$F0,$90     ; height -10, width 56
        FCC   "HW B"
        FCB   $80
        FCB   $F9,$51,$00,$10     ; height -7, width 81: odd, back at its own speed
        FCC   "ODD W"
        FCB   $80
        FCB   $F8,$48,$F0,$10     ; one character: too short to come back faster
        FCC   "1"
        FCB   $80
list_hw_end
        FCB   0
ships_at
        FDB   $D090               ; y -48, x -112
bare    FCC   "BARE"
        FCB   $80
bare_end
empty   FCB   $80
empty_end
