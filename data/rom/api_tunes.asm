; The ROM's tunes, at the addresses cartridges name in their headers or hand to
; Init_Music_chk, with the envelope and pitch offset tables inside them where
; cartridges' own tunes point. Durations are frames of the cartridges' 50 Hz.

; Notes: semitones from G2, the note table's order.
TN_A3   EQU   14
TN_C4   EQU   17
TN_CS4  EQU   18
TN_D4   EQU   19
TN_E4   EQU   21
TN_F4   EQU   22
TN_FS4  EQU   23
TN_G4   EQU   24
TN_A4   EQU   26
TN_B4   EQU   28
TN_C5   EQU   29
TN_D5   EQU   31
TN_E5   EQU   33
TN_F5   EQU   34
TN_FS5  EQU   35
TN_G5   EQU   36
TN_A5   EQU   38
TN_B5   EQU   40
TN_C6   EQU   41
TN_E6   EQU   45
TN_G6   EQU   48
TN_C7   EQU   53
; Noise notes: the noise period in bits 0-4.
TN_HISS EQU   MUSIC_NOISE+1
TN_SNAP EQU   MUSIC_NOISE+8
TN_THUD EQU   MUSIC_NOISE+16
M       EQU   MUSIC_MORE

; The start-up fanfare: up the chord of C, then the chord itself.
        ORG   $FD0D
music1
        FDB   music_adsr,music_twang
        FCB   TN_G4,6,TN_C5,6,TN_E5,6
        FCB   TN_C5+M,TN_E5+M,TN_G5,30
        FCB   0,MUSIC_END

; A march in C.
        ORG   $FD1D
music2
        FDB   music_adsr,music_twang
        FCB   TN_C5,8,TN_G4,4,TN_C5,4,TN_E5,8,TN_C5,8,TN_G5,12,TN_E5,4,TN_C5,8,TN_G4,8
        FCB   TN_A4,8,TN_F5,4,TN_E5,4,TN_D5,8,TN_B4,8,TN_C5,16
        FCB   TN_E5,8,TN_D5,4,TN_C5,4,TN_D5,8,TN_G4,8,TN_E5,8,TN_D5,4,TN_C5,4,TN_B4,8,TN_G4,8
        FCB   TN_C5,8,TN_E5,8,TN_D5,8,TN_B4,8
        FCB   TN_C4+M,TN_G4+M,TN_C5,24
        FCB   0,MUSIC_END
music2_end

; A waltz in G.
        ORG   $FD81
music3
        FDB   music_adsr,music_twang
        FCB   TN_G4,12,TN_B4,6,TN_D5,6,TN_G5,12,TN_FS5,6,TN_E5,6,TN_D5,12,TN_B4,6,TN_G4,6,TN_A4,24
        FCB   TN_A4,12,TN_C5,6,TN_E5,6,TN_A5,12,TN_G5,6,TN_FS5,6,TN_E5,12,TN_C5,6,TN_A4,6,TN_G4,24
        FCB   TN_G4+M,TN_B4+M,TN_D5,24
        FCB   0,MUSIC_END
music3_end

; A chase in E minor, with a snap of noise on the beats.
        ORG   $FDD3
music4
        FDB   music_adsr,music_steady
        FCB   TN_E5+M,TN_SNAP,3,TN_E5,3,TN_G5,3,TN_E5,3,TN_A5+M,TN_SNAP,3,TN_E5,3,TN_B5,3,TN_A5,3
        FCB   TN_D5+M,TN_SNAP,3,TN_D5,3,TN_FS5,3,TN_D5,3,TN_G5+M,TN_SNAP,3,TN_D5,3,TN_A5,3,TN_G5,3
        FCB   TN_E5,3,TN_E5,3,TN_G5,3,TN_E5,3,TN_A5,3,TN_E5,3,TN_B5,3,TN_A5,3
        FCB   TN_B4,3,TN_D5,3,TN_E5,3,TN_G5,3,TN_A5,6,TN_B5,6,TN_E6,12
        FCB   0,MUSIC_END

; Game over: down to the chord of A minor.
        ORG   $FE38
music5
        FDB   music_adsr,music_twang
        FCB   TN_A4,12,TN_G4,12,TN_F4,12,TN_E4,24,TN_F4,8,TN_E4,8,TN_D4,8
        FCB   TN_A3+M,TN_C4+M,TN_E4,48
        FCB   0,MUSIC_END
music5_end

; A victory.
        ORG   $FE76
music6
        FDB   music_adsr,music_twang
        FCB   TN_G4,4,TN_C5,4,TN_E5,4,TN_G5,12,TN_F5,4,TN_E5,4,TN_D5,4,TN_E5,12
        FCB   TN_C5,4,TN_D5,4,TN_E5,4,TN_G5,8,TN_A5,8
        FCB   TN_C5+M,TN_E5+M,TN_C6,32
        FCB   0,MUSIC_END

; Pitch offsets: a gentle vibrato, and none. One step of period is about a
; twelfth of a semitone at A4 (213).
        ORG   $FEB6
music_twang
        FCB   0,1,1,1,0,-1,-1,-1
music_steady
        FCB   0,0,0,0,0,0,0,0

; A bonus: a quick run up the chord of C.
        ORG   $FEC6
music7
        FDB   music_adsr,music_steady
        FCB   TN_C5,2,TN_E5,2,TN_G5,2,TN_C6,2,TN_E6,2,TN_G6,2,TN_C7,12
        FCB   0,MUSIC_END

; The envelope: struck at full amplitude, dying away over 32 frames.
        ORG   $FEE8
music_adsr
        FCB   $FF,$ED,$CC,$BB,$AA,$A9,$99,$88,$87,$77,$66,$55,$44,$33,$22,$10

; An alarm: two notes back and forth, a hiss on each high one.
        ORG   $FEF8
music8
        FDB   music_adsr,music_steady
        FCB   TN_A5+M,TN_HISS,6,TN_E5,6,TN_A5+M,TN_HISS,6,TN_E5,6
        FCB   TN_A5+M,TN_HISS,6,TN_E5,6,TN_A5+M,TN_HISS,6,TN_E5,6
        FCB   0,MUSIC_END

; A level starts.
        ORG   $FF26
music9
        FDB   music_adsr,music_twang
        FCB   TN_C5,6,TN_D5,6,TN_E5,6,TN_G5,6,TN_E5,6,TN_G5,18
        FCB   0,MUSIC_END

; Danger: a semitone rocking low.
        ORG   $FF44
musica
        FDB   music_adsr,music_steady
        FCB   TN_C4,10,TN_CS4,10,TN_C4,10,TN_CS4,10,TN_C4,10,TN_CS4,10
        FCB   TN_C4+M,TN_FS4,30
        FCB   0,MUSIC_END

; Something picked up.
        ORG   $FF62
musicb
        FDB   music_adsr,music_steady
        FCB   TN_G5,2,TN_B5,2,TN_E6,2,TN_G6,8
        FCB   0,MUSIC_END

; A short jingle.
        ORG   $FF7A
musicc
        FDB   music_adsr,music_twang
        FCB   TN_E5,4,TN_G5,4,TN_C6,12
        FCB   0,MUSIC_END

; A drum roll of noise.
        ORG   $FF8F
musicd
        FDB   music_adsr,music_steady
        FCB   TN_HISS,3,TN_SNAP,3,TN_HISS,3,TN_THUD,9
        FCB   0,MUSIC_END
