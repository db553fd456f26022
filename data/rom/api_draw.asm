; System routines cartridges call: the draw family, at their fixed addresses.
;
; Frame and set-up, buttons and joysticks, intensity, dots, moves and zeroing,
; vector lists. Every routine here expects DP = $D0 unless it says otherwise, keeps
; Y, U and S, and may change D and X. Entry points a few bytes apart are layered:
; the outer one sets one more register and runs on into the inner one.
;
; A stroke: dy goes on the DAC and into the Y hold, dx stays on the DAC, which
; feeds the X integrator; the shift register's pattern lights the beam or not
; ($FF solid, $00 dark) and timer 1 lets the integrators run for the scale, the
; low byte of its latch. The beam stays lit from one line of a list to the next.

; Port B values of the draw family. PB7 is kept high so that RAMP stays off even
; where timer 1 does not drive it.
DRAW_ORB_Y      EQU   $80         ; channel 0, switch closed: the Y hold follows the DAC
DRAW_ORB_IDLE   EQU   $81         ; switch open, sound bus inactive
DRAW_ORB_ZERO   EQU   $82         ; channel 1, switch closed: the zero reference
DRAW_ORB_BRIGHT EQU   $84         ; channel 2, switch closed: the brightness
DRAW_ORB_READ   EQU   $89         ; sound chip drives port A with the latched register
DRAW_ORB_LATCH  EQU   $99         ; sound chip takes port A as a register number
COMPARE_BIT     EQU   $20         ; PB5: the selected pot is above the DAC
SCALE_DEFAULT   EQU   $7F
SCALE_RECAL     EQU   $FF
DOT_DWELL       EQU   5
Clear_Sound_at  EQU   $F272       ; the sound family's Clear_Sound

; ---------------------------------------------------------------- set-up, frame

        ORG   $F14C
; Every VIA register the drawing code relies on: ports, ACR $98 (timer 1 one-shot
; on PB7, shift register out at the clock), ZERO held, beam off, scale $7F.
Init_VIA
        LDD   #DDRB_OUT<<8|DDRA_OUT
        STD   <VIA_DDRB
        LDD   #ACR_DRAW<<8|PCR_ZERO
        STA   <VIA_ACR
        STB   <VIA_PCR
        LDD   #DRAW_ORB_IDLE<<8
        STD   <VIA_ORB            ; port B idle, port A 0
        STB   <VIA_SR
        LDA   #SCALE_DEFAULT
        STA   <VIA_T1CL
        RTS

        ORG   $F164
; The shared RAM $C800-$C87A cleared and its defaults set; works with any DP.
Init_OS_RAM
        LDX   #Vec_Snd_Shadow
.clear  CLR   ,X+
        CMPX  #Vec_Seed_Ptr
        BNE   .clear
        LDD   #Vec_Random_Seed
        STD   ,X
        LDD   #(RFRSH_CART&$FF)<<8|RFRSH_CART>>8
        STD   Vec_Rfrsh
        LDD   #$F848              ; text height -8, width 72
        STD   Vec_Text_HW
        LDD   #ORB_POT_X<<8|ORB_POT_Y
        STD   Vec_Joy_Mux_1_X
        LDA   #DOT_DWELL
        STA   Vec_Dot_Dwell
        RTS

        ORG   $F18B
Init_OS
        BSR   Init_OS_RAM
        BSR   Init_VIA
        JMP   Clear_Sound_at

        ORG   $F192
; Once a frame: waits for timer 2, counts the frame, restarts timer 2 and
; recalibrates. Leaves DP = $D0, the beam zeroed with ZERO held, scale $FF (the
; recalibration's); the brightness hold is left alone.
Wait_Recal
        JSR   DP_to_D0
        LDA   #IFR_T2
.wait   BITA  <VIA_IFR
        BEQ   .wait
        JSR   drw_count
        BRA   Set_Refresh

        ORG   $F1A2
Set_Refresh
        LDD   Vec_Rfrsh           ; A = low byte, B = high byte
        STD   <VIA_T2CL           ; the high byte's write starts the timer
        JMP   Recalibrate

        ORG   $F1AA
DP_to_D0
        LDA   #$D0
        TFR   A,DP
        RTS
DP_to_C8
        LDA   #$C8
        TFR   A,DP
        RTS

; ---------------------------------------------------------------- buttons

        ORG   $F1B4
; A = mask: buttons whose bit is 1 report presses only, the others their level.
Read_Btns_Mask
        BRA   drw_buttons

        ORG   $F1BA
Read_Btns
        LDA   #$FF
; Register 14 of the sound chip holds the buttons, active low. Returns A =
; Vec_Buttons = held and not held at the last read (where the mask kept them).
drw_buttons
        PSHS  A
        LDD   #DRAW_ORB_LATCH<<8|PSG_PORT
        STD   <VIA_ORB            ; latch state, then the register number on the bus
        CLR   <VIA_DDRA           ; port A in while the chip drives it
        LDA   #DRAW_ORB_READ
        STA   <VIA_ORB
        LDA   <VIA_ORA_NH
        LDB   #DRAW_ORB_IDLE
        STB   <VIA_ORB
        DEC   <VIA_DDRA           ; port A out again
        COMA
        STA   Vec_Btn_State
        LDB   Vec_Prev_Btns
        COMB
        ANDB  Vec_Btn_State
        ANDA  ,S+
        STD   Vec_Prev_Btns       ; and Vec_Buttons
        LDX   #Vec_Button_1_1
        LDA   #1
.each   TFR   A,B
        ANDB  Vec_Buttons
        STB   ,X+
        ASLA
        BNE   .each
        LDA   Vec_Buttons
        RTS

; ---------------------------------------------------------------- joysticks

        ORG   $F1F5
; Each slot whose mux flag ($C81F-$C822) is non-zero: that pot, signed, into
; $C81B-$C81E, with as many bits as Vec_Joy_Resltn allows (0: all eight).
Joy_Analog
        BRA   drw_joy_analog

        ORG   $F1F8
; The same slots, reduced to -1, 0 or 1.
Joy_Digital
        LDD   #$0100              ; digital, all eight bits
        BRA   drw_joy
drw_joy_analog
        CLRA
        LDB   Vec_Joy_Resltn
; A = 1 for the digital result, B = the last trial bit. Successive approximation:
; the trial value w is kept when the pot is at least w, that is above w - 1 on
; the DAC; the result is w - 128, so a centred pot reads 0 at every resolution.
drw_joy
        PSHS  D
        LDX   #Vec_Joy_Mux_1_X
.slot   LDA   ,X+
        BEQ   .next
        STA   <VIA_ORB            ; the pot on the comparator, switch open
        CLRB
        LDA   #$80
.bit    PSHS  A
        PSHS  B
        ORA   ,S+
        DECA
        EORA  #$80                ; the DAC shows the port value with bit 7 inverted
        STA   <VIA_ORA
        LDA   <VIA_ORB
        BITA  #COMPARE_BIT
        BEQ   .below
        ORB   ,S
.below  PULS  A
        LSRA
        BEQ   .done
        CMPA  1,S
        BNE   .bit
.done   EORB  #$80
        TST   ,S
        BEQ   .store
        CMPB  #64
        BGT   .plus
        CMPB  #-64
        BLT   .minus
        CLRB
        BRA   .store
.plus   LDB   #1
        BRA   .store
.minus  LDB   #-1
.store  STB   -5,X                ; the result slot that matches the flag
.next   CMPX  #Vec_Joy_Mux_2_Y+1
        BNE   .slot
        PULS  D
        LDA   #DRAW_ORB_IDLE
        STA   <VIA_ORB
        RTS

; ---------------------------------------------------------------- intensity

        ORG   $F29D
Intensity_1F
        LDA   #$1F
        BRA   Intensity_a
Intensity_3F
        LDA   #$3F
        BRA   Intensity_a
Intensity_5F
        LDA   #$5F
        BRA   Intensity_a
Intensity_7F
        LDA   #$7F
; A = brightness 0-$7F (bit 7 set is dark), sampled into the brightness hold.
Intensity_a
        STA   Vec_Brightness
        STA   <VIA_ORA
        LDA   #DRAW_ORB_BRIGHT
        STA   <VIA_ORB
        LDA   #DRAW_ORB_IDLE
        STA   <VIA_ORB
        RTS

; ---------------------------------------------------------------- dots

        ORG   $F2BE
Dot_ix_b
        STB   Vec_Dot_Dwell
Dot_ix
        LDD   ,X++
Dot_d
        BSR   Moveto_d
; The beam lit where it stands for Vec_Dot_Dwell loops.
Dot_here
        LDA   #$FF
        STA   <VIA_SR
        LDB   Vec_Dot_Dwell
        BEQ   .off
.dwell  DECB
        BNE   .dwell
.off    CLRA
        STA   <VIA_SR
        RTS
; X -> (dy, dx) pairs, Vec_Misc_Count = dots - 1: a move and a dot for each.
Dot_List
        JMP   drw_dot_list

        ORG   $F2DE
; X -> (mode, dy, dx) triples ended by a positive mode: a negative mode moves and
; lights a dot, 0 only moves. Ends with the beam zeroed.
Dot_List_Reset
        JMP   drw_dot_list_reset

        ORG   $F2E6
; The beam to the far lower left corner at full speed and the longest scale, then
; back to the centre. Cartridges that draw right after Wait_Recal without setting a
; scale draw at the $FF it leaves.
Recalibrate
        LDA   #SCALE_RECAL
        STA   <VIA_T1CL
        LDD   #$8080
        BSR   Moveto_d
        BRA   Reset0Ref

; ---------------------------------------------------------------- moves

        ORG   $F2F2
; X -> (dy, dx), not advanced; scale $7F.
Moveto_x_7F
        LDB   #SCALE_DEFAULT
        STB   <VIA_T1CL
        LDD   ,X
        BRA   Moveto_d

        ORG   $F2FC
Moveto_d_7F
        PSHS  B
        LDB   #SCALE_DEFAULT
        STB   <VIA_T1CL
        PULS  B
        BRA   Moveto_d

        ORG   $F308
Moveto_ix_FF
        LDB   #$FF
        BRA   Moveto_ix_b
Moveto_ix_7F
        LDB   #SCALE_DEFAULT
Moveto_ix_b
        STB   <VIA_T1CL
Moveto_ix
        LDD   ,X++
; A = dy, B = dx: the beam moved dark by (dy, dx) x scale from where it is,
; ZERO released.
Moveto_d
        JSR   drw_delta
        CLRA
; A = $00 or $FF, the deltas already on the DAC and in the Y hold: releases ZERO,
; runs timer 1 and waits for it. Shifted out once, all zeros or all ones leave CB2
; where they put it, so the wait need not write them again. B changed.
drw_solid
        STA   <VIA_SR
        LDB   #PCR_DRAW
        STB   <VIA_PCR
        CLRB
        STB   <VIA_T1CH
        LDB   #IFR_T1
.wait   BITB  <VIA_IFR
        BEQ   .wait
        RTS
; A = any pattern: as drw_solid, but a dotted one is written again and again
; through the ramp so that it repeats along the line. B changed.
drw_stroke
        TSTA
        BEQ   drw_solid
        CMPA  #$FF
        BEQ   drw_solid
        STA   <VIA_SR
        LDB   #PCR_DRAW
        STB   <VIA_PCR
        CLRB
        STB   <VIA_T1CH
        LDB   #IFR_T1
.ramp   STA   <VIA_SR
        BITB  <VIA_IFR
        BEQ   .ramp
        RTS

; ---------------------------------------------------------------- zeroing

        ORG   $F34A
Reset0Ref_D0
        JSR   DP_to_D0
        BRA   Reset0Ref
; Reset0Ref only while Vec_0Ref_Enable is non-zero.
Check0Ref
        TST   Vec_0Ref_Enable
        BEQ   drw_rts
; The zero reference back to the DAC's middle, then Reset_Pen.
Reset0Ref
        LDD   #DRAW_ORB_ZERO
        STA   <VIA_ORA
        STB   <VIA_ORB
; The multiplexer's switch opened, then Reset0Int.
Reset_Pen
        LDB   #DRAW_ORB_IDLE
        STB   <VIA_ORB
        BRA   Reset0Int

drw_count
        LDX   Vec_Loop_Count
        LEAX  1,X
        STX   Vec_Loop_Count
        RTS

        ORG   $F36B
; Beam off and at the centre; ZERO stays held until the next stroke.
Reset0Int
        CLRA
        STA   <VIA_SR             ; dark first, or the way back would be drawn
        LDA   #PCR_ZERO
        STA   <VIA_PCR
drw_rts
        RTS

; ---------------------------------------------------------------- vector lists
; Counts are lines - 1, in A or Vec_Misc_Count, which is 0 again afterwards. X is
; left past what was read.

        ORG   $F3AD
; X -> count, then the move and count lines as (dy, dx) pairs.
Mov_Draw_VLc_a
        LDA   ,X+
        BRA   Mov_Draw_VL_a
Mov_Draw_VL_b
        STB   <VIA_T1CL
        BRA   Mov_Draw_VL
Mov_Draw_VLcs
        LDD   ,X++
Mov_Draw_VL_ab
        STB   <VIA_T1CL
Mov_Draw_VL_a
        STA   Vec_Misc_Count
Mov_Draw_VL
        LDD   ,X++
; A = dy, B = dx of the move; then Vec_Misc_Count lines from X.
Mov_Draw_VL_d
        JSR   Moveto_d
        LDA   Vec_Misc_Count
        BEQ   .done
        DECA
        STA   Vec_Misc_Count
        BRA   Draw_VL
.done   RTS

        ORG   $F3CE
; X -> count, then count + 1 lines as (dy, dx) pairs, from where the beam is.
Draw_VLc
        LDA   ,X+
        BRA   Draw_VL_a
Draw_VL_b
        STB   <VIA_T1CL
        BRA   Draw_VL
Draw_VLcs
        LDD   ,X++
Draw_VL_ab
        STB   <VIA_T1CL
Draw_VL_a
        STA   Vec_Misc_Count
Draw_VL
        LDD   ,X++
; A = dy, B = dx: one line, then Vec_Misc_Count more from X.
Draw_Line_d
        JSR   drw_delta
        LDA   #$FF
        JSR   drw_solid
        LDA   Vec_Misc_Count
        BEQ   drw_list_end
        DECA
        STA   Vec_Misc_Count
        LDD   ,X++
        BRA   Draw_Line_d
drw_list_end
        CLRA
        STA   <VIA_SR
        RTS
; A = dy into the Y hold, B = dx left on the DAC. A changed.
drw_delta
        STA   <VIA_ORA
        LDA   #DRAW_ORB_Y
        STA   <VIA_ORB
        INCA
        STA   <VIA_ORB
        STB   <VIA_ORA
        RTS

        ORG   $F404
Draw_VLp_FF
        LDB   #$FF
        BRA   Draw_VLp_b
Draw_VLp_7F
        LDB   #SCALE_DEFAULT
        BRA   Draw_VLp_b
Draw_VLp_scale
        LDB   ,X+
Draw_VLp_b
        STB   <VIA_T1CL
; X -> (pattern, dy, dx) triples ended by a positive byte ($01): each a stroke
; with the pattern in the shift register.
Draw_VLp
        LDA   ,X+
        BGT   drw_list_end
        PSHS  A
        LDD   ,X++
        JSR   drw_delta
        PULS  A
        JSR   drw_stroke
        BRA   Draw_VLp

        ORG   $F434
; Lines as Draw_VL, each with the pattern Vec_Pattern.
Draw_Pat_VL_a
        STA   Vec_Misc_Count
Draw_Pat_VL
        LDD   ,X++
Draw_Pat_VL_d
        JSR   drw_delta
        LDA   Vec_Pattern
        JSR   drw_stroke
        LDA   Vec_Misc_Count
        BEQ   drw_list_end
        DECA
        STA   Vec_Misc_Count
        LDD   ,X++
        BRA   Draw_Pat_VL_d

drw_dot_list
        LDD   ,X++
        JSR   Dot_d
        LDA   Vec_Misc_Count
        BEQ   .done
        DECA
        STA   Vec_Misc_Count
        BRA   drw_dot_list
.done   RTS

        ORG   $F46E
; X -> (mode, dy, dx) triples: mode 0 moves dark, 1 ends, 2 and up draw solid,
; a negative mode draws with Vec_Pattern.
Draw_VL_mode
        LDA   ,X+
        BEQ   .go
        BMI   .pattern
        DECA
        BEQ   .end
        LDA   #$FF
        BRA   .go
.pattern
        LDA   Vec_Pattern
.go     PSHS  A
        LDD   ,X++
        JSR   drw_delta
        PULS  A
        JSR   drw_stroke
        BRA   Draw_VL_mode
.end    STA   <VIA_SR             ; A = 0: the beam off
        RTS

; ---------------------------------------------------------------- grid lists

        ORG   $FF9F
; Y -> master list of sublists, X -> ordinary counted lists. A sublist is a flag
; byte (bit 7: draw the next list from X first, bit 6: the last sublist, bits 3-0:
; points - 1), then one byte per point: a line whose dy is the high nibble and dx
; the low nibble, signed, on a grid of 16 DAC steps. Leaves X and Y past what was
; read.
Draw_Grid_VL
        LDA   ,Y+
        PSHS  A
        BPL   .points
        JSR   Draw_VLc
.points LDA   ,S
        ANDA  #$0F
        PSHS  A                   ; points still to draw, minus one
.point  LDB   ,Y+
        TFR   B,A
        ANDA  #$F0
        ASLB
        ASLB
        ASLB
        ASLB
        JSR   drw_delta
        LDA   #$FF
        JSR   drw_solid
        DEC   ,S
        BPL   .point
        LEAS  1,S
        PULS  A
        BITA  #$40
        BEQ   Draw_Grid_VL
        JMP   drw_list_end
