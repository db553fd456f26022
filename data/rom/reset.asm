; Power-on and restart. The reset vector and a jump to $F000 both arrive here.

cold_start
        ORCC  #$50                ; no interrupts until a cartridge asks for them
        LDS   #Vec_Default_Stk
        LDA   #$D0
        TFR   A,DP
; RAM is cleared before anything is pushed. A first start clears all of it; a
; restart with the cold-start flag intact keeps the high score, the interrupt
; slots and the flag.
        LDX   #$C800
        LDD   #0
        LDY   Vec_Cold_Flag
        CMPY  #COLD_FLAG
        BEQ   cs_warm
cs_cold
        STD   ,X++
        CMPX  #$CC00
        BLO   cs_cold
        BRA   cs_ready
cs_warm
        STD   ,X++
        CMPX  #Vec_Default_Stk
        BLO   cs_warm
cs_ready
        JSR   ram_init
        JSR   via_init
        JSR   psg_silence
        JSR   beam_zero
; Our own screens draw one picture per displayed frame.
        LDD   #RFRSH_OWN
        JSR   refresh_set
        JSR   frame_start
        JSR   jingle_start
        JSR   cart_check
        JMP   screen_loop

; The RAM defaults cartridges rely on, and the interrupt slots.
ram_init
        LDD   #COLD_FLAG
        STD   Vec_Cold_Flag
        LDD   #RFRSH_CART
        JSR   refresh_set
        LDD   #$F848              ; text height -8, width 72
        STD   Vec_Text_HW
        LDA   #5
        STA   Vec_Dot_Dwell
        LDD   #$0103              ; pot 0 and pot 1 of the first controller
        STD   Vec_Joy_Mux_1_X
        LDD   #Vec_Random_Seed
        STD   Vec_Seed_Ptr
; SWI and NMI go to the trap; the other interrupts return at once until a cartridge
; puts its own handler in their slot.
        LDX   #Vec_SWI3_Vector
        LDD   #int_return
        BSR   ri_slot             ; SWI2 and SWI3
        BSR   ri_slot             ; FIRQ
        BSR   ri_slot             ; IRQ
        LDD   #trap_entry
ri_slot
        PSHS  A
        LDA   #$7E                ; JMP extended
        STA   ,X+
        PULS  A
        STD   ,X++
        RTS

int_return
        RTI

; D = frame time in cycles, stored low byte first as cartridges expect.
refresh_set
        STB   Vec_Rfrsh
        STA   Vec_Rfrsh+1
        RTS

; Every register of the VIA the way the drawing code expects it.
via_init
        LDA   #DDRB_OUT
        STA   <VIA_DDRB
        LDA   #DDRA_OUT
        STA   <VIA_DDRA
        LDA   #IER_ALL_OFF
        STA   <VIA_IER
        LDA   #ACR_DRAW
        STA   <VIA_ACR
        LDA   #PCR_ZERO
        STA   <VIA_PCR
        LDA   #ORB_HOLD
        STA   <VIA_ORB
        CLRA
        STA   <VIA_SR             ; beam off
        LDA   #$7F
        STA   <VIA_T1CL           ; the scale cartridges find
        RTS
