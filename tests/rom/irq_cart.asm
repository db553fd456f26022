; A cartridge with its own interrupt handler: a JMP in the IRQ slot at $CBF8, timer 2
; interrupts enabled. The handler counts and restarts the timer, as a cartridge
; paced by interrupts does.
COUNT   EQU   $C900               ; interrupts taken (word)
IRQ_SLOT EQU  $CBF8
T2_LO   EQU   $D008
T2_HI   EQU   $D009
IER     EQU   $D00E

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "INTERRUPTS"
        FCB   $80
        FCB   0
start
        LDA   #$7E                ; JMP extended
        STA   IRQ_SLOT
        LDX   #handler
        STX   IRQ_SLOT+1
        LDA   #$A0                ; timer 2's interrupt on
        STA   IER
        ANDCC #$EF                ; IRQ unmasked
idle
        BRA   idle
handler
        LDX   COUNT
        LEAX  1,X
        STX   COUNT
        LDD   #$3075              ; 30,000 cycles, low byte first; clears the flag
        STA   T2_LO
        STB   T2_HI
        RTI
