; Calls the outer entries of each family of routines, the ones that set one more
; register and run on into an inner one, and the set-up routines. Each call's
; strokes or dots have an intensity of their own.
SNAP_RAM EQU  $CB00               ; $C800-$C87F right after Init_OS
SNAP_VIA EQU  $CAF0               ; DDRB, DDRA, ACR, PCR, T1L-L right after it
SNAP_YU  EQU  $CAF6               ; Y and U after it

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "LAYERS TEST"
        FCB   $80
        FCB   0

start
        LDX   #$C800              ; what Init_OS must clear
        LDA   #$55
.fill   STA   ,X+
        CMPX  #$C87B
        BNE   .fill
        LDA   #$D0
        TFR   A,DP
        JSR   magic
        JSR   Init_OS
        STY   SNAP_YU
        STU   SNAP_YU+2
        LDX   #$C800
        LDU   #SNAP_RAM
        LDB   #$80
        JSR   copy
        LDX   #$D002
        LDU   #SNAP_VIA
        LDB   #2
        JSR   copy
        LDD   $D00B
        STD   ,U++
        LDA   $D006
        STA   ,U
        LDA   #$A5
        STA   STARTED
picture
        JSR   Wait_Recal
        JSR   new_picture
; Set_Refresh restarts the frame timer, so it comes right after Wait_Recal.
        LDX   #SLOTS+16*30
        STX   SLOT_PTR
        JSR   magic
        JSR   Set_Refresh         ; slot 30
        JSR   record
        LDX   #SLOTS
        STX   SLOT_PTR
        LDA   #$71
        JSR   Intensity_a
        LDD   #5<<8|5
        JSR   Dot_d

; Moves: each ends in a dot where the move went.
        LDA   #$50                ; slot 0
        JSR   centre
        LDX   #point1
        JSR   magic
        JSR   Moveto_ix_FF
        JSR   record
        JSR   Dot_here
        LDA   #$51                ; slot 1
        JSR   centre
        LDX   #point2
        JSR   magic
        JSR   Moveto_ix_7F
        JSR   record
        JSR   Dot_here
        LDA   #$52                ; slot 2
        JSR   centre
        LDX   #point3
        LDB   #$33
        JSR   magic
        JSR   Moveto_ix_b
        JSR   record
        JSR   Dot_here
        LDA   #$53                ; slot 3
        JSR   centre
        LDA   #$10
        STA   VIA_T1CL
        LDX   #point4
        JSR   magic
        JSR   Moveto_ix
        JSR   record
        JSR   Dot_here
        LDA   #$54                ; slot 4
        JSR   centre
        LDX   #point5
        JSR   magic
        JSR   Moveto_x_7F
        JSR   record
        JSR   Dot_here
        LDA   #$55                ; slot 5
        JSR   centre
        LDA   #$10
        STA   VIA_T1CL
        LDD   #(-70&$FF)<<8|0
        JSR   magic
        JSR   Moveto_d_7F
        JSR   record
        JSR   Dot_here

; Dots.
        LDA   #$56                ; slot 6
        JSR   centre
        LDA   #$20
        STA   VIA_T1CL
        LDX   #point6
        LDB   #7
        JSR   magic
        JSR   Dot_ix_b
        JSR   record
        LDA   #$57
        JSR   Intensity_a
        JSR   magic
        JSR   Dot_ix              ; slot 7: the pair after point6
        JSR   record
        LDA   #$58                ; slot 8
        JSR   centre
        LDA   #2
        STA   Vec_Misc_Count
        LDX   #dots
        JSR   magic
        JSR   Dot_List
        JSR   record
        LDA   #$59                ; slot 9
        JSR   centre
        LDX   #dot_modes
        JSR   magic
        JSR   Dot_List_Reset
        JSR   record

; Check0Ref with the zero reference moved off the middle.
        LDA   #$20
        STA   VIA_ORA
        LDA   #$82
        STA   VIA_ORB
        LDA   #$81
        STA   VIA_ORB
        JSR   Reset0Int
        CLR   Vec_0Ref_Enable
        JSR   magic
        JSR   Check0Ref           ; slot 10: disabled, nothing changes
        JSR   record
        LDA   #$5A
        JSR   Intensity_a
        LDA   #$30
        STA   VIA_T1CL
        LDD   #10<<8|10
        JSR   Dot_d
        LDA   #1
        STA   Vec_0Ref_Enable
        JSR   magic
        JSR   Check0Ref           ; slot 11
        JSR   record
        LDA   #$5B
        JSR   Intensity_a
        LDD   #10<<8|10
        JSR   Dot_d

; Counted and bare lists through every outer entry.
        LDA   #$60                ; slot 12
        LDB   #-100
        JSR   at
        LDA   #$10
        STA   VIA_T1CL
        LDX   #square
        LDA   #3
        JSR   magic
        JSR   Draw_VL_a
        JSR   record
        LDA   #$61                ; slot 13
        LDB   #-60
        JSR   at
        LDA   #3
        STA   Vec_Misc_Count
        LDX   #square
        LDB   #$18
        JSR   magic
        JSR   Draw_VL_b
        JSR   record
        LDA   #$62                ; slot 14
        LDB   #-20
        JSR   at
        LDX   #square_cs
        JSR   magic
        JSR   Draw_VLcs
        JSR   record
        LDA   #$63                ; slot 15
        LDB   #20
        JSR   at
        LDA   #$10
        STA   VIA_T1CL
        LDA   #3
        STA   Vec_Misc_Count
        LDX   #square
        JSR   magic
        JSR   Draw_VL
        JSR   record

        LDA   #$64                ; slot 16
        JSR   centre
        LDA   #2
        STA   Vec_Misc_Count
        LDX   #hook
        LDB   #$20
        JSR   magic
        JSR   Mov_Draw_VL_b
        JSR   record
        LDA   #$65                ; slot 17
        JSR   centre
        LDX   #hook_cs
        JSR   magic
        JSR   Mov_Draw_VLcs
        JSR   record
        LDA   #$66                ; slot 18
        JSR   centre
        LDA   #$28
        STA   VIA_T1CL
        LDX   #hook
        LDA   #2
        JSR   magic
        JSR   Mov_Draw_VL_a
        JSR   record
        LDA   #$67                ; slot 19
        JSR   centre
        LDA   #$2C
        STA   VIA_T1CL
        LDA   #2
        STA   Vec_Misc_Count
        LDX   #hook
        JSR   magic
        JSR   Mov_Draw_VL
        JSR   record
        LDA   #$68                ; slot 20
        JSR   centre
        LDA   #$30
        STA   VIA_T1CL
        LDA   #2
        STA   Vec_Misc_Count
        LDX   #hook+2
        LDD   #30<<8|(-70&$FF)
        JSR   magic
        JSR   Mov_Draw_VL_d
        JSR   record

        LDA   #$69                ; slot 21
        LDB   #-100
        JSR   at_low
        LDX   #gap
        JSR   magic
        JSR   Draw_VLp_FF
        JSR   record
        LDA   #$6A                ; slot 22
        LDB   #-40
        JSR   at_low
        LDX   #gap
        JSR   magic
        JSR   Draw_VLp_7F
        JSR   record
        LDA   #$6B                ; slot 23
        LDB   #20
        JSR   at_low
        LDX   #gap_scale
        JSR   magic
        JSR   Draw_VLp_scale
        JSR   record

        LDA   #$FF
        STA   Vec_Pattern
        LDA   #$6C                ; slot 24
        LDB   #-100
        JSR   at_mid
        LDX   #square
        LDA   #3
        JSR   magic
        JSR   Draw_Pat_VL_a
        JSR   record
        CLR   Vec_Pattern
        LDA   #$6D                ; slot 25: pattern 0 draws nothing
        LDB   #-60
        JSR   at_mid
        LDA   #3
        STA   Vec_Misc_Count
        LDX   #square
        JSR   magic
        JSR   Draw_Pat_VL
        JSR   record
        LDA   #$FF
        STA   Vec_Pattern
        LDA   #$6E                ; slot 26
        LDB   #-20
        JSR   at_mid
        LDA   #3                  ; the line in D, then three more
        STA   Vec_Misc_Count
        LDX   #square+2
        LDD   #0<<8|20
        JSR   magic
        JSR   Draw_Pat_VL_d
        JSR   record
        LDA   #$6F                ; slot 27
        LDB   #40
        JSR   at_mid
        LDX   #modes
        JSR   magic
        JSR   Draw_VL_mode
        JSR   record

        LDA   #$72                ; slot 28: Y is the master list's pointer
        LDB   #60
        JSR   at_mid
        LDA   #$08
        STA   VIA_T1CL
        LDX   #grid_list
        LDY   #grid_master
        LDU   #MAGIC_U
        JSR   Draw_Grid_VL
        JSR   record

; Recalibrate leaves the pen at the centre.
        LDA   #$40
        STA   VIA_T1CL
        JSR   magic
        JSR   Recalibrate         ; slot 29
        JSR   record
        LDA   #$70
        JSR   Intensity_a
        JSR   Dot_here
        JMP   picture

; A = intensity: the beam zeroed, then that brightness.
centre
        PSHS  A
        JSR   Reset0Ref
        PULS  A
        JMP   Intensity_a

; A = intensity, B = dx: the beam to (70, dx) from the centre at scale $30; the
; same with dy -70 (at_low) and -30 (at_mid).
at      PSHS  B
        BSR   centre
        LDA   #70
        BRA   at_go
at_low  PSHS  B
        BSR   centre
        LDA   #-70
        BRA   at_go
at_mid  PSHS  B
        BSR   centre
        LDA   #-30
at_go   LDB   #$30
        STB   VIA_T1CL
        PULS  B
        JMP   Moveto_d

        INCLUDE "api.inc"

        ORG   $0500
point1  FCB   10,-20
point2  FCB   -30,40
point3  FCB   50,50
point4  FCB   -60,-60
point5  FCB   70,0
point6  FCB   20,20, 10,-30
dots    FCB   10,0, 0,10, -10,0
dot_modes FCB $FF,20,10, $00,20,0, $FF,0,-20, $01
square  FCB   0,20, 20,0, 0,-20, -20,0
square_cs FCB 3,$18, 0,20, 20,0, 0,-20, -20,0
hook    FCB   30,-70, 10,20, -10,20
hook_cs FCB   2,$24, 30,-70, 10,20, -10,20
gap     FCB   $FF,10,0, $00,0,10, $FF,-10,0, $01
gap_scale FCB $40, $FF,10,0, $00,0,10, $FF,-10,0, $01
modes   FCB   2,10,0, 0,0,10, $FF,-10,0, 5,0,-10, 1
grid_list FCB 0, 0,10
grid_master FCB $81, $10,$01, $40, $F0
