; The frame of our own screens: timer 2 paces one picture per displayed frame.
; Cartridges wait with Wait_Recal, which restarts the timer once it has noticed its
; end, so each of its frames is longer by that delay; our screens make up for it
; and keep their place in the displayed frame.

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
