; A cartridge that drives the VIA itself: the beam with timer 1 and PB7, the shift
; register as the blanking pattern, timer 2 with its interrupt, SYNC and CWAI waits,
; and the sound chip's registers through the port.
        INCLUDE "../../carts/hardware.inc"

        ORG   $0000
        FCC   "g GCE 2026"
        FCB   $80
        FDB   music
        FCB   $F8,$50,$20,$C0
        FCC   "VIA SEED"
        FCB   $80,$00

start   LDS   #$CBEA
        LDA   #$7E            ; the ROM's IRQ vector leads to a JMP in RAM
        STA   $CBF8
        LDX   #irq
        STX   $CBF9
        LDA   #$D0
        TFR   A,DP
        SETDP $D0
        LDA   #$FF
        STA   <VIA_DDRA
        LDA   #$9F
        STA   <VIA_DDRB
        LDA   #$98            ; timer 1 one-shot with PB7, shift register out
        STA   <VIA_ACR
        LDA   #$A0            ; timer 2 interrupts
        STA   <VIA_IER
        ANDCC #$EF
frame   LDA   #PCR_ZERO_BLANK
        STA   <VIA_PCR
        LDA   #$FF
        STA   <VIA_SR
        LDB   #8
lines   LDA   #ORB_MUX_Y
        STA   <VIA_ORB
        STB   <VIA_ORA        ; Y
        LDA   #ORB_HOLD
        STA   <VIA_ORB
        LDA   #$40
        STA   <VIA_ORA        ; X
        LDA   #PCR_BLANK
        STA   <VIA_PCR
        LDA   #$FF
        STA   <VIA_SR
        LDA   #$60
        STA   <VIA_T1CL
        CLR   <VIA_T1CH
wait1   LDA   <VIA_IFR
        ANDA  #IFR_T1
        BEQ   wait1
        DECB
        BNE   lines
        ; a tone on channel A
        LDD   #$0740
        BSR   psg
        LDD   #$003E
        BSR   psg
        LDD   #$080F
        BSR   psg
        LDA   #$30
        STA   <VIA_T2CL
        LDA   #$75
        STA   <VIA_T2CH
        SYNC
        CWAI  #$EF
        BRA   frame
; A = register, B = value
psg     STA   <VIA_ORA
        LDA   #ORB_PSG_LATCH
        STA   <VIA_ORB
        CLR   <VIA_ORB
        STB   <VIA_ORA
        LDA   #ORB_PSG_WRITE
        STA   <VIA_ORB
        CLR   <VIA_ORB
        RTS
irq     LDA   <VIA_T2CL       ; reading the counter acknowledges timer 2
        RTI
music   FCB   $80
