; Turns a shape by the angle the test leaves at ANGLE and draws it every picture,
; the way cartridges draw their turning ships: Rot_VL_Mode_a into a buffer, then
; Draw_VLp_b from the centre; and a pair list through Rot_VL_ab, drawn with
; Draw_VL_ab from the same place.
ANGLE    EQU   $C900
STARTED  EQU   $C901
PICTURES EQU   $C902
SHAPE    EQU   $CA00              ; the turned pattern list
PAIRS    EQU   $CA40              ; the turned pair list

Wait_Recal     EQU $F192
Intensity_a    EQU $F2AB
Reset0Ref      EQU $F354
Draw_VLp_b     EQU $F40E
Draw_VL_ab     EQU $F3D8
Rot_VL_ab      EQU $F610
Rot_VL_Mode_a  EQU $F61F

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "TURN TEST"
        FCB   $80
        FCB   0

start
        LDA   #$A5
        STA   STARTED
picture
        JSR   Wait_Recal
        INC   PICTURES
        LDA   #$7F
        JSR   Intensity_a
        LDA   ANGLE
        LDX   #arrow
        LDU   #SHAPE
        JSR   Rot_VL_Mode_a
        JSR   Reset0Ref
        LDB   #$40
        LDX   #SHAPE
        JSR   Draw_VLp_b
        LDA   #$40
        JSR   Intensity_a
        LDA   ANGLE
        LDB   #1                  ; two pairs
        LDX   #bar
        LDU   #PAIRS
        JSR   Rot_VL_ab
        JSR   Reset0Ref
        LDD   #1<<8|$40           ; two lines, scale $40
        LDX   #PAIRS
        JSR   Draw_VL_ab
        BRA   picture

; An arrow pointing up from the centre: a shaft and one side of its head.
arrow
        FCB   $FF,40,0
        FCB   $FF,-10,-10
        FCB   $01
; Two strokes: right, then up.
bar
        FCB   0,30
        FCB   30,0
