; A cartridge to start from: the header the system ROM looks for, then a main loop
; that plays a tune, waits for each frame, prints a line of text and draws a box.
; The names of the system ROM's routines, RAM variables and the chips' registers
; come from console.inc, which the build writes beside the ROM (build/data).
;
;   build/tools/asm/quenrix-asm cart.asm -o cart.bin -I build/data
;   build/quenrix cart.bin

        INCLUDE "console.inc"

        ORG   0
; The header: a copyright line ended by $80, the tune of the title screen, the title
; lines (height, width, y, x, text, $80) and a zero byte.
        FCC   "g 2026 QUENRIX",$80
        FDB   music1
        FCB   $F8,$50,$20,-$50
        FCC   "MY CARTRIDGE",$80
        FCB   0

; The program starts right after the header.
start   LDD   #$F848              ; text: height -8 (rows go down), width $48
        STD   Vec_Text_HW
        LDA   #1
        STA   Vec_Music_Flag      ; 1 starts the tune

main    JSR   DP_to_C8            ; the music routine works on the ROM's RAM page
        LDU   #tune
        JSR   Init_Music_chk      ; one step of the tune, before the frame wait
        JSR   Wait_Recal          ; waits for the next frame; leaves DP = $D0
        JSR   Do_Sound            ; the tune's step to the sound chip
        LDA   Vec_Music_Flag
        BNE   draw
        INC   Vec_Music_Flag      ; the tune ended: from the start again

draw    JSR   Intensity_5F
        LDU   #hello
        LDD   #$30*256+(-$40&$FF) ; y, x of the text, steps of the scale $7F
        JSR   Print_Str_d
        LDA   #$40
        STA   VIA_t1_cnt_lo       ; the scale: how long each vector's ramp runs
        LDD   #-$20*256+(-$20&$FF)
        JSR   Moveto_d            ; from the centre to the box's corner
        LDX   #box
        JSR   Draw_VLc
        BRA   main

hello   FCC   "HELLO WORLD",$80

; Vectors: a count (vectors - 1), then dy, dx of each.
box     FCB   3
        FCB   $40,0, 0,$40, -$40,0, 0,-$40

; A tune: the envelope and pitch-offset tables, then notes (number, frames) with
; MUSIC_LAST on the final duration.
MUSIC_LAST EQU $80
tune    FDB   envelope,twang
        FCB   24,10, 28,10, 31,10, 36,20
        FCB   31,10, 28,10, 24,20+MUSIC_LAST

; 32 amplitude steps of a note, two per byte: loud, then fading.
envelope FCB  $FF,$EE,$DD,$CC,$BB,$AA,$99,$88,$77,$66,$55,$44,$33,$22,$11,$00
; Pitch offsets per frame: none.
twang   FCB   0,0,0,0,0,0,0,0
