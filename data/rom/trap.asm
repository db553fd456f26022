; The trap. Every unused byte of the ROM is SWI, so a cartridge that calls a system
; routine this ROM does not provide lands here through the SWI slot, with the
; address after the trap byte stacked as PC. The screen then shows SYSTEM CALL and
; the address called, kept in rom_trap_addr.

TRAP_LIT    EQU   $7F

trap_entry
        ORCC  #$50
        LDD   10,S                ; stacked PC: one past the trap byte
        SUBD  #1
        LDS   #Vec_Default_Stk
        STD   rom_trap_addr
        LDX   #rom_trap_text
        BSR   trap_hex
        TFR   B,A
        BSR   trap_hex
        LDA   #$80
        STA   ,X
        LDA   #$D0
        TFR   A,DP
        JSR   hw_init
        LDD   #RFRSH_OWN
        JSR   refresh_set
        JSR   frame_start
trap_loop
        JSR   wait_frame
        LDX   #layout_trap
        JSR   draw_items
        JSR   Reset0Ref
        BRA   trap_loop

; A = byte: its two hex digits at X, X advanced. A changed.
trap_hex
        PSHS  A
        LSRA
        LSRA
        LSRA
        LSRA
        BSR   hex_digit
        PULS  A
        ANDA  #$0F
hex_digit
        ADDA  #$30
        CMPA  #$39
        BLS   hd_store
        ADDA  #7                  ; A-F follow 9 at a distance of 7 in ASCII
hd_store
        STA   ,X+
        RTS

layout_trap
        FCB   TRAP_LIT,127,12,-67,18,KIND_TEXT
        FDB   text_system_call
        FCB   TRAP_LIT,127,-28,-31,24,KIND_TEXT
        FDB   rom_trap_text
        FCB   $FF

text_system_call
        FCC   "SYSTEM CALL"
        FCB   $80
