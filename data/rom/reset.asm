; The state every start sets up, for our own screens and for a cartridge alike.

; RAM defaults, interrupt slots, the VIA, the sound chip silenced and the beam at the
; centre. DP = $D0; A, B, X, U changed.
os_init
        BSR   ram_init
        BSR   via_init
        JSR   psg_silence
        JMP   beam_zero

; The RAM defaults cartridges rely on, and the interrupt slots.
ram_init
        LDD   #RFRSH_CART
        JSR   refresh_set
        LDD   #$F848              ; text height -8, width 72
        STD   Vec_Text_HW
        LDA   #5
        STA   Vec_Dot_Dwell
        LDD   #$0103              ; both pots of both controllers
        STD   Vec_Joy_Mux_1_X
        LDD   #$0507
        STD   Vec_Joy_Mux_2_X
        LDD   #DEFAULT_FREQ_TABLE
        STD   Vec_Freq_Table
        LDD   #Vec_Random_Seed
        STD   Vec_Seed_Ptr
        LDX   #Vec_Random_Seed    ; a seed of zeros would stay zero
        LDD   #SEED_DEFAULT>>8
        STD   ,X++
        LDA   #SEED_DEFAULT&$FF
        STA   ,X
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

; X -> a 7-byte score: "     0" and the $80 that ends it. A, B changed.
score_clear
        LDD   #$2020
        STD   ,X
        STD   2,X
        LDD   #$2030
        STD   4,X
        LDA   #$80
        STA   6,X
        RTS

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
