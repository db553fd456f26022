; The frame and the beam: timer 2 paces the pictures, timer 1 times every stroke.
;
; A stroke puts dy on the DAC and samples it into the Y hold, then puts dx on the
; DAC, which drives the X integrator directly, and starts timer 1: PB7 (RAMP) stays
; low for exactly the latched number of cycles, so the beam travels dx x scale
; across and dy x scale up. The shift register's pattern decides whether the beam
; is lit on the way.

; Starts timer 2 with the frame time.
frame_start
        LDB   Vec_Rfrsh
        LDA   Vec_Rfrsh+1
        STB   <VIA_T2CL
        STA   <VIA_T2CH
        RTS

; Waits for the end of the frame and starts the next one. Timer 2 goes on counting
; down after it runs out, so its low byte tells how late this check came; the next
; frame is shortened by as much, so frames follow each other exactly Vec_Rfrsh
; cycles apart and the picture keeps its place in every displayed frame.
; Leaves DP = $D0.
wait_frame
        LDA   #$D0
        TFR   A,DP
wf_wait
        LDA   <VIA_IFR
        BITA  #IFR_T2
        BEQ   wf_wait
        LDA   <VIA_T2CH           ; $FF unless the frame overran by 256 cycles or more
        LDB   <VIA_T2CL           ; $FF - cycles since the end; stops the timer
        INCA
        BNE   wf_late
; From the LDB above to the STA that restarts the timer: 29 cycles, so
; the new count is Vec_Rfrsh + low byte - 256 - 29.
        CLRA
        ADDB  Vec_Rfrsh
        ADCA  Vec_Rfrsh+1
        SUBD  #256+29
        STB   <VIA_T2CL
        STA   <VIA_T2CH
        BRA   wf_count
wf_late
        BSR   frame_start         ; a frame that overran starts the next one afresh
wf_count
        LDX   Vec_Loop_Count
        LEAX  1,X
        STX   Vec_Loop_Count
        RTS

; Beam off and back at the centre, the zero reference at the DAC's middle. ZERO stays
; asserted until the next move. A, B changed.
beam_zero
        CLRA
        STA   <VIA_SR             ; off first, or the return would trace a line
        LDA   #PCR_ZERO
        STA   <VIA_PCR
        CLRA
        STA   <VIA_ORA
        LDA   #ORB_ZERO_SAMPLE
        STA   <VIA_ORB
        LDA   #ORB_HOLD
        STA   <VIA_ORB
        RTS

; A = brightness 0-127, sampled into the brightness hold. A changed.
beam_intensity
        STA   Vec_Brightness
        STA   <VIA_ORA
        LDA   #ORB_BRIGHT_SAMPLE
        STA   <VIA_ORB
        LDA   #ORB_HOLD
        STA   <VIA_ORB
        RTS

; A = dy, B = dx: a move with the beam off, from where it is, at the scale in the
; T1 latch; releases ZERO. A changed.
beam_move
        STA   <VIA_ORA
        LDA   #ORB_Y_SAMPLE
        STA   <VIA_ORB
        LDA   #ORB_HOLD
        STA   <VIA_ORB
        STB   <VIA_ORA
        CLRA
        STA   <VIA_SR
        LDA   #PCR_DRAW
        STA   <VIA_PCR
        CLRA
        STA   <VIA_T1CH
        LDA   #IFR_T1
bm_wait
        BITA  <VIA_IFR
        BEQ   bm_wait
        RTS

; X -> pattern list {pattern, dy, dx}... ended by a positive pattern byte: pattern
; $FF draws, $00 moves with the beam off. Scale from the T1 latch. Leaves X past the
; end, the beam off; A, B changed, Y and U kept.
draw_vlp
        LDA   #PCR_DRAW
        STA   <VIA_PCR
dv_next
        LDA   ,X+
        BGT   dv_end
        STA   <VIA_SR
        LDD   ,X++
        STA   <VIA_ORA
        LDA   #ORB_Y_SAMPLE
        STA   <VIA_ORB
        LDA   #ORB_HOLD
        STA   <VIA_ORB
        STB   <VIA_ORA
        CLRA
        STA   <VIA_T1CH
        LDA   #IFR_T1
dv_wait
        BITA  <VIA_IFR
        BEQ   dv_wait
        BRA   dv_next
dv_end
        CLRA
        STA   <VIA_SR
        RTS
