; A system ROM of a few instructions for the trace's golden file: a call in a loop,
; a byte that is no instruction, a wait for timer 2's interrupt and its handler.
        INCLUDE "../carts/hardware.inc"

COUNTS  EQU     $C880

        ORG     $E000
start   LDS     #$CBFF
        LDX     #COUNTS
        LDA     #3
loop    STA     ,X+
        BSR     twice
        DECA
        BNE     loop
        FCB     $01             ; no instruction: skipped at no cost
        LDA     #$A0            ; IER: timer 2 may interrupt
        STA     VIA_IER
        LDD     #$0040
        STB     VIA_T2CL
        STA     VIA_T2CH        ; starts timer 2
        CWAI    #$EF
        INC     COUNTS+3
done    BRA     done

twice   ASLB
        RTS

irq     LDB     VIA_T2CL        ; clears the timer's flag
        RTI

        ORG     $FFF8
        FDB     irq
        ORG     $FFFE
        FDB     start
