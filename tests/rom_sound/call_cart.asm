; A cartridge that calls system routines for the tests, the way cartridges do: with
; its registers loaded, by JSR. The test fills a request in RAM, sets GO and runs
; the machine until DONE changes; the registers the routine returned are then in
; the reply. Its data: tunes, a sound pair list and explosion parameters.
GO       EQU   $C900              ; 1: make the call; the cartridge clears it
DONE     EQU   $C901              ; calls made
TARGET   EQU   $C902              ; the routine (word)
IN_D     EQU   $C904              ; A, B
IN_X     EQU   $C906
IN_Y     EQU   $C908
IN_U     EQU   $C90A
IN_DP    EQU   $C90C
OUT_D    EQU   $C910
OUT_X    EQU   $C912
OUT_Y    EQU   $C914
OUT_U    EQU   $C916
OUT_S    EQU   $C918              ; S after the routine returned
OUT_DP   EQU   $C91A
OUT_CC   EQU   $C91B
READY    EQU   $C91C              ; $A5 once the cartridge runs
IN_S     EQU   $C91E              ; S at the call, for the test to compare

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $F600               ; no music on the title screen
        FCB   $F8,$50,$20,-$40
        FCC   "SOUND CALLS"
        FCB   $80
        FCB   0
start
        LDA   #$A5
        STA   READY
wait
        LDA   GO
        BEQ   wait
        STS   IN_S
        LDA   IN_DP
        TFR   A,DP
        LDX   IN_X
        LDY   IN_Y
        LDU   IN_U
        LDD   IN_D
        JSR   [TARGET]
        PSHS  CC
        STD   OUT_D
        STX   OUT_X
        STY   OUT_Y
        STU   OUT_U
        PULS  A
        STA   OUT_CC
        STS   OUT_S
        TFR   DP,A
        STA   OUT_DP
        CLR   GO
        INC   DONE
        BRA   wait

; Sound pairs: three registers, then the end.
pairs
        FCB   0,$34,1,$02,8,$0F,$FF
pairs_end

; A tune of our own with an envelope whose nibbles count down from 15 and no
; pitch offsets: A4 for 3 frames; C5, E5 and noise 5 together for 2; the end.
probe_tune
        FDB   probe_adsr,probe_twang
        FCB   26,3
        FCB   29+$80,33+$80,$40+5,2
        FCB   0,$80
probe_adsr
        FCB   $FE,$DC,$BA,$98,$76,$54,$32,$10,$00,$00,$00,$00,$00,$00,$00,$00
probe_twang
        FCB   0,0,0,0,0,0,0,0

; The same first step with pitch offsets that step through 1, 2, .. 8.
twang_tune
        FDB   probe_adsr,twang_steps
        FCB   26,20
        FCB   0,$80
twang_steps
        FCB   1,2,3,4,5,6,7,8

; A step with four notes: not a tune.
four_notes
        FDB   probe_adsr,probe_twang
        FCB   26+$80,28+$80,29+$80,31,4
        FCB   0,$80

; A tune whose tables lie on the VIA: reading them would stop its timers.
via_tables
        FDB   $D008,$D004
        FCB   26,3
        FCB   0,$80

; A header's lone end byte, with the code that follows it, as one cartridge has it.
lone_end
        FCB   $80
        JSR   $F1AA
        RTS
        JSR   $F1AF
        RTS

; Explosion parameters as cartridges give them.
boom_all
        FCB   $3F,$01,$00,$01
boom_mixed
        FCB   $15,$00,$01,$01
boom_rising
        FCB   $3F,$01,$EF,$02
boom_tone_a
        FCB   $01,$00,$00,$01
