; A well-formed cartridge that draws through the system ROM's routines every frame,
; reads the buttons and the joystick and plays a tone: a seed that reaches the ROM's
; drawing, input and sound paths.
Wait_Recal  EQU $F192
Intensity_a EQU $F2AB
Moveto_d    EQU $F312
Reset0Ref   EQU $F354
Draw_Line_d EQU $F3DF
Read_Btns   EQU $F1BA
Joy_Digital EQU $F1F8
Sound_Byte  EQU $F256

        ORG   $0000
        FCC   "g GCE 2026"
        FCB   $80
        FDB   music
        FCB   $F8,$50,$20,$C0
        FCC   "FUZZ SEED"
        FCB   $80,$00

main    JSR   Wait_Recal
        LDA   #$7F
        JSR   Intensity_a
        LDD   #$1020
        JSR   Moveto_d
        LDD   #$30C0
        JSR   Draw_Line_d
        JSR   Reset0Ref
        LDD   #$E0E0
        JSR   Moveto_d
        LDD   #$407F
        JSR   Draw_Line_d
        JSR   Read_Btns
        JSR   Joy_Digital
        LDA   #$00
        LDB   #$40
        JSR   Sound_Byte
        LDA   #$08
        LDB   #$0F
        JSR   Sound_Byte
        BRA   main
music   FCB   $80
