; The state every start sets up, for our own screens and for a cartridge alike.

ORB_POT_2_X      EQU   $05        ; port B routing pots 2 and 3, the second controller
ORB_POT_2_Y      EQU   $07

; Init_OS with the defaults it leaves open: the second controller's pots, the note
; table, a seed, the interrupt slots. Then the hardware as hw_init leaves it.
; DP = $D0; A, B, X, U changed, Y kept.
os_init
        JSR   Init_OS_RAM
        LDD   #ORB_POT_2_X<<8|ORB_POT_2_Y
        STD   Vec_Joy_Mux_2_X
        LDD   #DEFAULT_FREQ_TABLE
        STD   Vec_Freq_Table
        LDX   #Vec_Random_Seed    ; a seed of zeros would stay zero
        LDD   #SEED_DEFAULT>>8
        STD   ,X++
        LDA   #SEED_DEFAULT&$FF
        STA   ,X
        BSR   slots_init
; No interrupt enabled, the VIA set for drawing, the sound chip, its shadow and the
; sound image silent, the beam at the centre with ZERO held. DP = $D0.
hw_init
        LDA   #IER_ALL_OFF        ; whatever a cartridge enabled
        STA   <VIA_IER
        JSR   Init_VIA
        JSR   Clear_Sound
        JSR   Init_Music_Buf      ; mixer all off
        JSR   Do_Sound
        JMP   Reset0Ref

; SWI and NMI go to the trap; the other interrupts return at once until a cartridge
; puts its own handler in their slot.
slots_init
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
