; System routines cartridges call: the sound family, at their fixed addresses.
;
; The sound chip hangs on the VIA: its data bus on port A, its bus state on port B
; bits 3-4. Each register written is also kept in Vec_Snd_Shadow ($C800+register).
; The music player and the explosion build the next frame's registers in the sound
; image Vec_Music_Work (registers 13 down to 0); Do_Sound, called once a frame,
; sends the registers of the image that differ from the shadow.

; Port B for the sound chip's bus cycles. Bit 7 holds RAMP high and bit 0 keeps
; every sample-and-hold open, so the beam stays put even when a cartridge has
; turned timer 1's output on PB7 off.
SND_BUS_IDLE    EQU   $81
SND_BUS_WRITE   EQU   $91
SND_BUS_LATCH   EQU   $99

SND_REGISTERS   EQU   14          ; registers 0-13; 14 is the buttons' port
MUSIC_NONE      EQU   $F600       ; the pointer headers give for "no music"
MUSIC_NOISE     EQU   $40         ; note byte: noise instead of tone
MUSIC_MORE      EQU   $80         ; note byte: the next byte is the next channel's note
MUSIC_END       EQU   $80         ; duration byte: the tune ends here
MUSIC_CHANNELS  EQU   3
ADSR_OFF        EQU   $FF         ; envelope timer of a channel given no note yet
ADSR_LAST       EQU   31          ; the envelope holds its 32nd nibble from here on
TWANG_STEPS     EQU   8

        SETDP $D0

; ---------------------------------------------------------------------------
; A = register, B = value: into the chip and the shadow at $C800+A. DP = $D0.
; Leaves X = Vec_Snd_Shadow; A, B, Y, U kept.
        ORG   $F256
Sound_Byte
        LDX   #Vec_Snd_Shadow
; The same with X -> a shadow of the registers.
Sound_Byte_x
        STB   A,X
; The chip alone. The STD sets port B back to idle, then puts the value on port A.
Sound_Byte_raw
        STA   <VIA_ORA
        PSHS  A
        LDA   #SND_BUS_LATCH
        STA   <VIA_ORB
        LDA   #SND_BUS_IDLE
        STD   <VIA_ORB
        LDA   #SND_BUS_WRITE
        STA   <VIA_ORB
        LDA   #SND_BUS_IDLE
        STA   <VIA_ORB
        PULS  A,PC

; Registers 0-13 to 0, in the chip and the shadow: amplitudes 0, so silence.
; DP = $D0. D, X changed; Y, U kept.
        ORG   $F272
Clear_Sound
        LDA   #SND_REGISTERS-1
        CLRB
cls_loop
        BSR   Sound_Byte
        DECA
        BPL   cls_loop
        RTS

; U -> {register, value}... ended by a negative register byte: each pair into the
; chip and the shadow. DP = $D0. Leaves U past the end pair. D, X changed; Y kept.
        ORG   $F27D
Sound_Bytes
        LDX   #Vec_Snd_Shadow
        BRA   Sound_Bytes_x
sbs_pair
        BSR   Sound_Byte_x
; The same with X -> a shadow.
Sound_Bytes_x
        LDD   ,U++
        BPL   sbs_pair
        RTS

; The sound image into the chip: only the registers that differ from the shadow.
; DP = $D0. D, X, U changed; Y kept.
        ORG   $F289
Do_Sound
        LDX   #Vec_Snd_Shadow
; The same with X -> another shadow.
Do_Sound_x
        LDU   #Vec_Music_Work
        LDA   #SND_REGISTERS-1
dos_loop
        LDB   ,U+
        CMPB  A,X
        BEQ   dos_same
        BSR   Sound_Byte_x
dos_same
        DECA
        BPL   dos_loop
        RTS

; The sound image silent: every register 0, the mixer all off. Any DP. D, X changed.
        ORG   $F533
Init_Music_Buf
        JMP   music_buf_clear

; ---------------------------------------------------------------------------
; The music player. A tune is two words, -> its envelope table (16 bytes: 32
; amplitude nibbles, high nibble first, one a frame from the note's start; the
; last one holds) and -> its pitch offsets (8 signed bytes added to the periods,
; one a frame, round and round), then its steps. A step is one note for each of
; channels A, B, C in turn: a note byte (bits 0-5 the note, bit 6 noise instead of
; tone, bit 7 another note follows for the next channel), and after the last note
; of the step a duration byte: the frames the step lasts (bits 0-5; 0 counts as
; one), or, with bit 7 set, the end of the tune. A channel left out of a step
; plays on with its envelope. A noise note's bits 0-4 set the noise period.
;
; Once a frame while Vec_Music_Flag is not 0: the tune U points at. Set the flag
; to 1 to start (or restart) a tune; it reads $80 while the tune plays and 0 once
; it is over. The frame's registers go to the sound image, for Do_Sound to send.
; DP = $C8 as cartridges call it; any DP works and is kept. D, X, U changed; Y kept.
        ORG   $F687
Init_Music_chk
        TST   >Vec_Music_Flag
        BNE   Init_Music
        RTS
; The same without the flag test, with our note table.
Init_Music
        LDX   #music_notes
; The same with X -> a note table.
music_with_table
        BRA   imx_table
; The same with the note table in Vec_Freq_Table.
Init_Music_x
        PSHS  DP
        LDA   #$C8
        TFR   A,DP
        SETDP $C8
        LDA   <Vec_Music_Flag
        BMI   imx_play
        BSR   music_open
imx_play
        PULS  DP
        JMP   music_continue

imx_table
        STX   >Vec_Freq_Table
        BRA   Init_Music_x

; U -> a tune: starts it. A pointer that cannot be a tune, and MUSIC_NONE, leave
; the image silent and the flag 0 at once. DP = $C8.
music_open
        CMPU  #MUSIC_NONE
        BEQ   music_stop
        TFR   U,X
        BSR   music_safe
        BCS   music_stop
        LDX   ,U
        BSR   music_safe
        BCS   music_stop
        STX   <Vec_ADSR_Table
        LDX   2,U
        BSR   music_safe
        BCS   music_stop
        STX   <Vec_Twang_Table
        LDX   <Vec_Freq_Table
        BSR   music_safe
        BCS   music_stop
        LEAX  4,U
        STX   <Vec_Music_Ptr
        BSR   music_buf_clear
        LDX   #0
        STX   <Vec_Music_Freq
        STX   <Vec_Music_Freq+2
        STX   <Vec_Music_Freq+4
        LDD   #ADSR_OFF*256+ADSR_OFF
        STD   <Vec_ADSR_Timers
        STA   <Vec_ADSR_Timers+2
        CLR   <Vec_Duration
        CLR   <Vec_Music_Twang
        LDA   #$80
        STA   <Vec_Music_Flag
        RTS

; The tune over: flag 0, the image silent. DP = $C8.
music_stop
        CLR   <Vec_Music_Flag
; The image silent. Any DP. A, B, X changed.
music_buf_clear
        LDX   #Vec_Music_Work
        LDB   #SND_REGISTERS
mbc_loop
        CLR   ,X+
        DECB
        BNE   mbc_loop
        LDA   #MIXER_OFF
        STA   >WORK_R7
        RTS

; X -> a table or notes: carry set when the 128 bytes from X are nowhere a tune can
; be: where no memory answers ($8000-$C7FF), or on the VIA, whose registers change
; when they are read (a timer read stops the timer). A tune pointer from a header
; that points at garbage ends at once instead of disturbing the frame timer.
music_safe
        CMPX  #$8000
        BLO   msf_ok
        CMPX  #$C800
        BLO   msf_bad
        CMPX  #$D000-128
        BLO   msf_ok
        CMPX  #$D800
        BLO   msf_bad
msf_ok
        ANDCC #$FE
        RTS
msf_bad
        ORCC  #$01
        RTS

; The next step of the tune: its notes to their channels, its duration. At most
; three notes a step: a fourth, a duration with bit 7 set, or a pointer gone
; astray ends the tune. DP = $C8.
music_read
        LDX   <Vec_Music_Ptr
        BSR   music_safe
        BCS   music_stop
        CLR   <Vec_Music_Chan
mr_note
        LDA   ,X+
        JSR   music_note
        TSTA
        BPL   mr_duration
        INC   <Vec_Music_Chan
        LDB   <Vec_Music_Chan
        CMPB  #MUSIC_CHANNELS
        BLO   mr_note
        BRA   music_stop
mr_duration
        LDB   ,X+
        BMI   music_stop
        ANDB  #$3F
        STB   <Vec_Duration
        STX   <Vec_Music_Ptr
        RTS

; Once a frame: the frame of the tune that is playing. DP = $C8 on entry to the
; callers below; any DP for the entry itself, which is kept. Y kept.
        SETDP $D0
        ORG   $F742
music_continue
        PSHS  DP
        LDA   #$C8
        TFR   A,DP
        SETDP $C8
        LDA   <Vec_Music_Flag
        BPL   mc_done
        BSR   music_frame
mc_done
        PULS  DP,PC

; A step is read when the last one has run out; then every channel gets its
; envelope's amplitude and its period with this frame's pitch offset. DP = $C8.
music_frame
        LDA   <Vec_Duration
        BNE   mf_sound
        JSR   music_read
        LDA   <Vec_Music_Flag
        BPL   mf_done
mf_sound
        CLR   <Vec_Music_Chan
        LDU   #Vec_Music_Freq
        LDX   #WORK_R1
mf_chan
        PSHS  X
        LDX   <Vec_Twang_Table
        LDB   <Vec_Music_Twang
        LDB   B,X
        SEX
        ADDD  ,U++
        ANDA  #$0F                ; the chip's 12 bits: a silent channel's 0 - 1 too
        PULS  X
        STD   ,X
        LEAX  -2,X
        PSHS  X
        JSR   music_level
        LDX   #WORK_R8
        LDB   <Vec_Music_Chan
        NEGB
        STA   B,X
        PULS  X
        INC   <Vec_Music_Chan
        LDB   <Vec_Music_Chan
        CMPB  #MUSIC_CHANNELS
        BLO   mf_chan
        LDA   <Vec_Duration
        BEQ   mf_twang
        DEC   <Vec_Duration
mf_twang
        LDA   <Vec_Music_Twang
        INCA
        ANDA  #TWANG_STEPS-1
        STA   <Vec_Music_Twang
mf_done
        RTS
        SETDP $D0

; ---------------------------------------------------------------------------
; Once a frame while Vec_Expl_Flag is not 0: an explosion in the sound image. Set
; the flag's bit 7 to start one, with U -> its four bytes:
;   1  where it sounds: bits 0-2 tone on A, B, C; bits 3-5 noise on A, B, C
;   2  change of the noise period at each step, signed: positive deepens it
;   3  change of the tone period at each step, in 16ths, signed: negative rises
;   4  length: each step lasts twice this many frames (0 counts as 1)
; It starts at full amplitude and fades by one at each step: 15 steps. The flag
; reads 1 while it sounds and 0 once it is over, its channels silent again. Only
; its own channels change in the image. DP = $C8 as cartridges call it; any DP
; works and is kept. D, X, U changed; Y kept.
EXPL_LOUD       EQU   15
EXPL_NOISE_INIT EQU   6
EXPL_NOISE_MAX  EQU   31
EXPL_TONE_INIT  EQU   100         ; period 1,600
EXPL_TONE_MIN   EQU   4
EXPL_TONE_MAX   EQU   250
EXPL_DETUNE     EQU   37          ; B and C a little off A: a rough, beating sound

        ORG   $F92E
Explosion_Snd
        PSHS  DP
        LDA   #$C8
        TFR   A,DP
        SETDP $C8
        LDA   <Vec_Expl_Flag
        BNE   ex_active
        PULS  DP,PC
ex_active
        BPL   ex_run
        LDD   ,U
        STD   <Vec_Expl_1
        LDD   2,U
        STD   <Vec_Expl_3
        LDA   #1
        STA   <Vec_Expl_Flag
        LDA   #EXPL_LOUD
        STA   <Vec_Expl_Chan
        LDA   #EXPL_NOISE_INIT
        STA   <Vec_Expl_ChanB
        LDA   #EXPL_TONE_INIT
        STA   <Vec_Expl_ChanA
        LDA   <Vec_Expl_1
        TFR   A,B
        LSRB
        LSRB
        LSRB
        PSHS  B
        ORA   ,S+
        ANDA  #7
        STA   <Vec_Expl_Chans
        JSR   ex_timer
        BRA   ex_sound
ex_run
        DEC   <Vec_Expl_Timer
        BNE   ex_sound
        JSR   ex_timer
        DEC   <Vec_Expl_Chan
        BEQ   ex_over
        LDA   <Vec_Expl_ChanB
        LDB   <Vec_Expl_2
        LDX   #EXPL_NOISE_MAX
        JSR   ex_add
        STB   <Vec_Expl_ChanB
        LDA   <Vec_Expl_ChanA
        LDB   <Vec_Expl_3
        LDX   #EXPL_TONE_MIN*256+EXPL_TONE_MAX
        JSR   ex_add
        STB   <Vec_Expl_ChanA
        BRA   ex_sound
ex_over
        CLR   <Vec_Expl_Flag
ex_sound
        LDA   <Vec_Expl_Chans
        TFR   A,B
        ASLB
        ASLB
        ASLB
        PSHS  B
        ORA   ,S+
        PSHS  A                   ; its channels' tone and noise bits
        COMA
        ANDA  <WORK_R7
        PSHS  A                   ; the other channels' mixer bits
        LDA   <Vec_Expl_1
        COMA
        ANDA  1,S
        ORA   ,S
        LEAS  2,S
        STA   <WORK_R7
        LDA   <Vec_Expl_ChanB
        STA   <WORK_R6
        LDA   <Vec_Expl_Chans
        PSHS  A
        LDB   <Vec_Expl_ChanA
        LDA   #16
        MUL
        LDX   #WORK_R1
ex_period
        LSR   ,S
        BCC   ex_period_next
        STD   ,X
ex_period_next
        ADDD  #EXPL_DETUNE
        LEAX  -2,X
        CMPX  #WORK_R5
        BHS   ex_period
        LDA   <Vec_Expl_Chans
        STA   ,S
        LDA   <Vec_Expl_Chan
        LDX   #WORK_R8
ex_amplitude
        LSR   ,S
        BCC   ex_amplitude_next
        STA   ,X
ex_amplitude_next
        LEAX  -1,X
        CMPX  #WORK_R10
        BHS   ex_amplitude
        LEAS  1,S
ex_done
        PULS  DP,PC

        SETDP $D0

; ---------------------------------------------------------------------------
; The note byte A, for channel Vec_Music_Chan: its envelope starts again, its
; mixer bits say tone or noise, its period comes from the note table. A, X kept.
; DP = $C8.
        ORG   $FC24
        SETDP $C8
music_note
        PSHS  A,X
        LDX   #Vec_ADSR_Timers
        LDB   <Vec_Music_Chan
        CLR   B,X
        LDX   #music_mix
        ABX
        ABX
        ABX
        LDA   <WORK_R7
        ORA   ,X
        LDB   ,S
        BITB  #MUSIC_NOISE
        BEQ   mn_tone
        ANDA  2,X
        ANDB  #$1F
        STB   <WORK_R6
        BRA   mn_mixer
mn_tone
        ANDA  1,X
mn_mixer
        STA   <WORK_R7
        LDB   ,S
        ANDB  #$3F
        ASLB
        LDX   <Vec_Freq_Table
        LDD   B,X
        PSHS  D
        LDX   #Vec_Music_Freq
        LDB   <Vec_Music_Chan
        ASLB
        ABX
        PULS  D
        STD   ,X
        PULS  A,X,PC
        SETDP $D0

; Each channel's mixer bits: both off, then the mask that turns on its tone, and
; the one that turns on its noise.
music_mix
        FCB   $09,$FE,$F7
        FCB   $12,$FD,$EF
        FCB   $24,$FB,$DF

; ---------------------------------------------------------------------------
; Sine of the angle i/64 of a turn for i = 0-31, the first half turn, scaled to
; 127: 0 at 0, 127 at a quarter turn (16), back to 12 at 31.
        ORG   $FC6D
sine_table
        FCB   0,12,25,37,49,60,71,81,90,98,106,112,117,122,125,126
        FCB   127,126,125,122,117,112,106,98,90,81,71,60,49,37,25,12

; The note table: the tone period of each note 0-63, semitones from G2 (0) up to
; A#7 (63), A4 (26) at 440 Hz. The chip, clocked at 1.5 MHz, sounds a period P at
; 1,500,000 / (16 x P) = 93,750 / P Hz: A4 is 213, and even G2 (957) is far inside
; the 12 bits a period has. Each period is the nearest to its note; the highest,
; a few dozen, are off by up to a quarter of a semitone.
music_notes
        FDB   957,903,852,804,759,717,676,638
        FDB   603,569,537,507,478,451,426,402
        FDB   380,358,338,319,301,284,268,253
        FDB   239,226,213,201,190,179,169,160
        FDB   151,142,134,127,120,113,107,101
        FDB   95,90,85,80,75,71,67,63
        FDB   60,56,53,50,47,45,42,40
        FDB   38,36,34,32,30,28,27,25

        INCLUDE "api_tunes.asm"

; ---------------------------------------------------------------------------
; Code in the room the tunes leave.
        ORG   music5_end
        SETDP $C8
; The amplitude of channel Vec_Music_Chan this frame, in A, from its envelope;
; its envelope timer moves on. DP = $C8. B, X changed.
music_level
        LDX   #Vec_ADSR_Timers
        LDB   <Vec_Music_Chan
        ABX
        CLRA
        LDB   ,X
        CMPB  #ADSR_OFF
        BEQ   ml_done
        CMPB  #ADSR_LAST
        BHS   ml_held
        INC   ,X
ml_held
        LDX   <Vec_ADSR_Table
        LSRB
        LDA   B,X
        BCS   ml_low
        LSRA
        LSRA
        LSRA
        LSRA
ml_low
        ANDA  #$0F
ml_done
        RTS

        ORG   music3_end
; Frames until the next step: twice the length byte.
ex_timer
        LDA   <Vec_Expl_4
        ANDA  #$7F
        BNE   ext_set
        INCA
ext_set
        ASLA
        STA   <Vec_Expl_Timer
        RTS

        ORG   music2_end
; A = value, B = signed change, X = lowest (high byte) and highest (low byte):
; returns B = value + change, kept within them.
ex_add
        PSHS  X
        PSHS  A
        SEX
        ADDB  ,S+
        ADCA  #0
        BMI   exa_low
        BNE   exa_high
        CMPB  1,S
        BHI   exa_high
        CMPB  ,S
        BHS   exa_done
exa_low
        LDB   ,S
        BRA   exa_done
exa_high
        LDB   1,S
exa_done
        PULS  X,PC
        SETDP $D0
