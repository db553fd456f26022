; Our own screens' sound: the header's tune on the title screen, the start-up jingle
; and the held buttons' notes on the main screen. Each frame's notes go into the
; sound image at Vec_Music_Work, and Do_Sound sends the registers that changed.

; The start-up jingle: steps of {frames, period A, period B}, ended by a step of 0
; frames. Periods are the chip's tone periods: at 1.5 MHz a period P sounds at
; 93,750 / P Hz.
NOTE_C4     EQU   358
NOTE_G4     EQU   239
NOTE_C5     EQU   179
NOTE_E5     EQU   142
NOTE_G5     EQU   120
NOTE_C6     EQU   90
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

; Once a frame: on the title screen the header's tune, played by the music routines
; cartridges use; on the main screen the jingle while it lasts, then the held
; buttons' notes. A, B, X, U changed.
sound_frame
        LDA   rom_mode
        CMPA  #MODE_TITLE
        BNE   sfr_jingle
        LDU   rom_music
        JSR   Init_Music_chk
        JMP   Do_Sound
sfr_jingle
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
        JMP   Do_Sound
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
        JMP   Do_Sound
