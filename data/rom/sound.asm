; The sound chip, reached through port A and the bus state on port B bits 3-4.

; A = register, B = value. A changed.
psg_write
        STA   <VIA_ORA
        LDA   #ORB_PSG_LATCH
        STA   <VIA_ORB
        LDA   #ORB_PSG_IDLE
        STA   <VIA_ORB
        STB   <VIA_ORA
        LDA   #ORB_PSG_WRITE
        STA   <VIA_ORB
        LDA   #ORB_PSG_IDLE
        STA   <VIA_ORB
        RTS

; Every register 0-13 to 0 and the mixer to all off, in the chip, its shadow and the
; sound image. A, B, X changed.
psg_silence
        LDX   #Vec_Music_Work
        LDA   #13
pss_loop
        CLRB
        CMPA  #PSG_MIXER
        BNE   pss_write
        LDB   #MIXER_OFF
pss_write
        STB   ,X+
        PSHS  A
        LDU   #Vec_Snd_Shadow
        STB   A,U
        JSR   psg_write
        PULS  A
        DECA
        BPL   pss_loop
        RTS

; Sends the sound image (registers 13 down to 0 at Vec_Music_Work) to the chip,
; writing only the registers that differ from the shadow. A, B, X, U changed.
sound_flush
        LDX   #Vec_Music_Work
        LDU   #Vec_Snd_Shadow+13
        LDA   #13
sf_loop
        LDB   ,X+
        CMPB  ,U
        BEQ   sf_same
        STB   ,U
        PSHS  A
        JSR   psg_write
        PULS  A
sf_same
        LEAU  -1,U
        DECA
        BPL   sf_loop
        RTS

; The start-up jingle: steps of {frames, period A, period B}, ended by a step of 0
; frames. Periods are the chip's tone periods as this console's synthesis plays them:
; a period P sounds at 551,250 / P Hz.
NOTE_C4     EQU   2107
NOTE_G4     EQU   1406
NOTE_C5     EQU   1054
NOTE_E5     EQU   836
NOTE_G5     EQU   703
NOTE_C6     EQU   527
JINGLE_AMP  EQU   13
BUTTON_AMP  EQU   12
NOISE_PERIOD EQU  8

jingle
        FCB   5
        FDB   NOTE_C5,NOTE_C4
        FCB   5
        FDB   NOTE_E5,NOTE_C4
        FCB   5
        FDB   NOTE_G5,NOTE_G4
        FCB   12
        FDB   NOTE_C6,NOTE_C5
        FCB   0

; The note of each button while it is held: tones on A, B and C, noise on C.
button_tones
        FDB   NOTE_C5,NOTE_E5,NOTE_G5

jingle_start
        LDX   #jingle
        STX   rom_jingle_ptr
        CLR   rom_jingle_left
        RTS

; Once a frame: the jingle while it lasts, then the held buttons' notes, into the
; sound image, which is then sent to the chip.
sound_frame
        LDX   rom_jingle_ptr
        BEQ   sfr_buttons
        LDA   rom_jingle_left
        BNE   sfr_hold
        LDA   ,X
        BEQ   sfr_over
        STA   rom_jingle_left
        LDD   1,X
        STA   WORK_R1
        STB   WORK_R0
        LDD   3,X
        STA   WORK_R3
        STB   WORK_R2
        LDA   #JINGLE_AMP
        STA   WORK_R8
        STA   WORK_R9
        CLR   WORK_R10
        LDA   #MIXER_OFF-3        ; tones A and B
        STA   WORK_R7
        LEAX  5,X
        STX   rom_jingle_ptr
sfr_hold
        DEC   rom_jingle_left
        JMP   sound_flush
sfr_over
        LDX   #0
        STX   rom_jingle_ptr
sfr_buttons
        LDD   button_tones
        STA   WORK_R1
        STB   WORK_R0
        LDD   button_tones+2
        STA   WORK_R3
        STB   WORK_R2
        LDD   button_tones+4
        STA   WORK_R5
        STB   WORK_R4
        LDA   #NOISE_PERIOD
        STA   WORK_R6
        CLR   WORK_R8
        CLR   WORK_R9
        CLR   WORK_R10
        LDA   #MIXER_OFF
        LDB   Vec_Btn_State
        LSRB
        BCC   sfr_b2
        ANDA  #$FE                ; button 1: tone A
        PSHS  A
        LDA   #BUTTON_AMP
        STA   WORK_R8
        PULS  A
sfr_b2
        LSRB
        BCC   sfr_b3
        ANDA  #$FD                ; button 2: tone B
        PSHS  A
        LDA   #BUTTON_AMP
        STA   WORK_R9
        PULS  A
sfr_b3
        LSRB
        BCC   sfr_b4
        ANDA  #$FB                ; button 3: tone C
        PSHS  A
        LDA   #BUTTON_AMP
        STA   WORK_R10
        PULS  A
sfr_b4
        LSRB
        BCC   sfr_mix
        ANDA  #$DF                ; button 4: noise on C
        PSHS  A
        LDA   #BUTTON_AMP
        STA   WORK_R10
        PULS  A
sfr_mix
        STA   WORK_R7
        JMP   sound_flush
