; Calls the drawing routines each picture the way cartridges do, and records what
; every call leaves in the registers. Each group of strokes has an intensity of its
; own, so the test can tell them apart in the display list.
        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "DRAW TEST"
        FCB   $80
        FCB   0

start
        LDA   #$A5
        STA   STARTED
        LDD   #0
        STD   PICTURES
picture
        LDA   #$C8                ; Wait_Recal sets the direct page itself
        TFR   A,DP
        JSR   new_picture
        JSR   magic
        JSR   Wait_Recal          ; slot 0
        JSR   record
        JSR   magic
        JSR   DP_to_C8            ; slot 1
        JSR   record
        JSR   magic
        JSR   DP_to_D0            ; slot 2
        JSR   record
        JSR   DP_to_C8
        JSR   magic
        JSR   Reset0Ref_D0        ; slot 3
        JSR   record

; Intensities: a line each, rows 20 apart at scale $20.
        LDA   #80
        JSR   row
        JSR   magic
        JSR   Intensity_1F        ; slot 4
        JSR   record
        JSR   line
        LDA   #60
        JSR   row
        JSR   magic
        JSR   Intensity_3F        ; slot 5
        JSR   record
        JSR   line
        LDA   #40
        JSR   row
        JSR   magic
        JSR   Intensity_5F        ; slot 6
        JSR   record
        JSR   line
        LDA   #20
        JSR   row
        JSR   magic
        JSR   Intensity_7F        ; slot 7
        JSR   record
        JSR   line
        LDA   #0
        JSR   row
        LDA   #$48
        JSR   magic
        JSR   Intensity_a         ; slot 8
        JSR   record
        JSR   line

; Moves and dots, scale $40.
        JSR   Reset0Ref
        LDA   #$30
        JSR   Intensity_a
        LDA   #$40
        STA   VIA_T1CL
        JSR   magic
        LDD   #20<<8|30
        JSR   Moveto_d            ; slot 9
        JSR   record
        JSR   magic
        JSR   Dot_here            ; slot 10
        JSR   record
        JSR   magic
        LDD   #(-10&$FF)<<8|5
        JSR   Dot_d               ; slot 11
        JSR   record
        JSR   Reset0Ref
        LDA   #$31
        JSR   Intensity_a
        JSR   magic
        JSR   Dot_here            ; slot 12: at the centre
        JSR   record

; The zero reference moved off the middle: Reset0Int leaves it, Reset0Ref mends it.
        LDA   #$20
        STA   VIA_ORA
        LDA   #$82
        STA   VIA_ORB
        LDA   #$81
        STA   VIA_ORB
        JSR   magic
        JSR   Reset0Int           ; slot 13
        JSR   record
        LDA   #$32
        JSR   Intensity_a
        LDD   #10<<8|10
        JSR   Dot_d
        JSR   magic
        JSR   Reset0Ref           ; slot 14
        JSR   record
        LDA   #$33
        JSR   Intensity_a
        LDD   #10<<8|10
        JSR   Dot_d

; Vector lists.
        JSR   Reset0Ref
        LDA   #$40
        JSR   Intensity_a
        LDA   #$30
        STA   VIA_T1CL
        LDD   #(-40&$FF)<<8|(-60&$FF)
        JSR   Moveto_d
        JSR   magic
        LDX   #square
        JSR   Draw_VLc            ; slot 15
        JSR   record

        JSR   Reset0Ref
        LDA   #$41
        JSR   Intensity_a
        JSR   magic
        LDX   #triangle
        JSR   Mov_Draw_VLc_a      ; slot 16, scale still $30
        JSR   record

        JSR   Reset0Ref
        LDA   #$42
        JSR   Intensity_a
        LDD   #40<<8|(-60&$FF)
        JSR   Moveto_d
        JSR   magic
        LDX   #zigzag
        LDD   #2<<8|$18
        JSR   Draw_VL_ab          ; slot 17
        JSR   record

        JSR   Reset0Ref
        LDA   #$43
        JSR   Intensity_a
        JSR   magic
        LDX   #hook
        LDD   #2<<8|$28
        JSR   Mov_Draw_VL_ab      ; slot 18
        JSR   record

        JSR   Reset0Ref
        LDA   #$44
        JSR   Intensity_a
        LDA   #$30
        STA   VIA_T1CL
        LDD   #(-56&$FF)<<8|60
        JSR   Moveto_d
        CLR   Vec_Misc_Count
        JSR   magic
        LDD   #16<<8|(-16&$FF)
        JSR   Draw_Line_d         ; slot 19
        JSR   record

        JSR   Reset0Ref
        LDA   #$45
        JSR   Intensity_a
        LDA   #$30
        STA   VIA_T1CL
        LDD   #(-80&$FF)<<8|(-80&$FF)
        JSR   Moveto_d
        JSR   magic
        LDX   #gap
        LDB   #$20
        JSR   Draw_VLp_b          ; slot 20
        JSR   record

        JSR   Reset0Ref
        LDA   #$46
        JSR   Intensity_a
        LDA   #$20
        STA   VIA_T1CL
        LDD   #(-80&$FF)<<8|80
        JSR   Moveto_d
        JSR   magic
        LDX   #gap
        JSR   Draw_VLp            ; slot 21
        JSR   record

        JSR   Reset0Ref
        LDA   #$47
        JSR   Intensity_a
        LDA   #$40
        STA   VIA_T1CL
        LDD   #(-100&$FF)<<8|(-100&$FF)
        JSR   Moveto_d
        LDX   #dotted
        JSR   Draw_VLp
        JMP   picture

; A = dy: the beam to the start of an intensity row, from the centre.
row
        PSHS  A
        JSR   Reset0Ref
        LDB   #$20
        STB   VIA_T1CL
        LDB   #-100
        PULS  A
        JMP   Moveto_d

line
        CLR   Vec_Misc_Count
        LDD   #0<<8|50
        JMP   Draw_Line_d

        INCLUDE "api.inc"

; The lists, at addresses the test knows.
        ORG   $0400
square  FCB   3, 0,20, 20,0, 0,-20, -20,0
triangle FCB  2, -40,40, 25,10, -25,10
zigzag  FCB   10,10, -10,10, 10,10
hook    FCB   30,-70, 10,20, -10,20
gap     FCB   $FF,10,0, $00,0,10, $FF,-10,0, $01
dotted  FCB   $F0,0,40, $01
