; System routines cartridges call: random numbers, memory, counters, delays, bits
; and absolute values, angles and rotation, game options and scores.
;
; Unless a routine says otherwise it works with any DP, keeps Y, U and S, and may
; change D and X. The angle routines with "DP = $C8" in their comment reach the
; shared RAM through the direct page; the rotations set it up themselves.
;
; Angles are in 64ths of a turn: 0 points up, 16 right, 32 down, 48 left, so a
; growing angle turns clockwise. A trig value is a pair of bytes: its size,
; 0-128 for 0-1, and its sign, 0 (positive) or $FF (negative). "Rise" is the
; vertical part of a direction, cos(angle), "run" the horizontal part, sin(angle):
; the direction at angle a is (rise, run), the way up turned by a.
;
; A score is six characters, digits or leading spaces, and $80.

Sine_Table_at    EQU   $FC6D       ; the sound family's sine, 0-127 over half a turn
Wait_Recal_at    EQU   $F192       ; the draw family's frame wait
Intensity_a_at   EQU   $F2AB
Read_Btns_at     EQU   $F1BA
Print_Str_d_at   EQU   $F37A       ; the text family's print at (y, x)

SELECT_FRAMES    EQU   500         ; the option screen starts the game by itself after 10 s
SELECT_BRIGHT    EQU   $7F
SCORE_DIGITS     EQU   6
OPTION_LABEL_MAX EQU   16          ; label characters Display_Option shows at most
OPTION_BUFFER    EQU   OPTION_LABEL_MAX+5  ; label, space, three digits, $80
OPTION_SCORE     EQU   $C85E

        SETDP $D0

; ---------------------------------------------------------------- random numbers

        ORG   $F511
; Three steps of the generator.
Random_3
        BSR   Random
        BSR   Random
        BRA   Random

; A = the next random byte (api_misc_more.asm). B, X, Y and U are kept.
Random
        JMP   misc_random

; ---------------------------------------------------------------- memory

        ORG   $F53F
; X = start, B = bytes - 1: cleared.
Clear_x_b
        CLRA
        BRA   Clear_x_d
; $C800-$C8FF cleared, the ROM's own variables with them.
Clear_C8_RAM
        LDX   #$C800
; X = start: 256 bytes cleared.
Clear_x_256
        LDD   #$00FF
; X = start, D = bytes - 1: cleared, from the last byte down. X is kept, D
; ends as $FFFF.
Clear_x_d
        CLR   D,X
        SUBD  #1
        BCC   Clear_x_d
        RTS

        ORG   $F550
; X = start, B = bytes - 1: filled with $80.
Clear_x_b_80
        LDA   #$80
; X = start, A = fill byte, B = bytes - 1 (0-255): filled. X ends past the area.
Clear_x_b_a
        INCB
.fill   STA   ,X+
        DECB
        BNE   .fill
        RTS

; ---------------------------------------------------------------- counters

        ORG   $F55A
; Vec_Counter_1-3 each counted down by one unless already 0.
Dec_3_Counters
        LDB   #2
        BRA   misc_dec_c
; Vec_Counter_1-6.
Dec_6_Counters
        LDB   #5
misc_dec_c
        LDX   #Vec_Counter_1
; X -> counters, B = counters - 1 (0-255): each counted down unless 0. X ends
; past them.
Dec_Counters
        JMP   misc_dec_body

; ---------------------------------------------------------------- delays
; Cycles from the first instruction to the end of the RTS, the JSR not counted:
; Delay_b 5 x B + 10 for B = 0-127, Delay_0 12, Delay_1 20, Delay_2 25, Delay_3 30,
; Delay_RTS 5. Each leaves B = $FF.

        ORG   $F56D
Delay_3
        LDB   #3
        BRA   Delay_b
Delay_2
        LDB   #2
        BRA   Delay_b
Delay_1
        LDB   #1
        BRA   Delay_b
Delay_0
        CLRB
Delay_b
        DECB
        BPL   Delay_b
Delay_RTS
        RTS

; ---------------------------------------------------------------- bits, absolute values

; A = bit number 0-7: A = that bit alone. X is left at the table.
Bitmask_a
        LDX   #misc_bits
        LDA   A,X
        RTS

; A and B signed: their sizes, 0-128 ($80 for -128).
Abs_a_b
        TSTA
        BPL   Abs_b
        NEGA
        BRA   Abs_b

        ORG   $F58B
Abs_b
        TSTB
        BPL   .done
        NEGB
.done   RTS

; ---------------------------------------------------------------- angles

        ORG   $F593
; A = rise, B = run: A = the angle of that direction (0 for 0, 0), rounded to
; the nearest. Any DP; B, X, Y and U are kept. The body is with the ROM's own
; code (api_angle.asm).
Rise_Run_Angle
        JMP   angle_of_rise_run

        ORG   $F5D9
; A = angle: A = the size of its rise, B = its sign.
Get_Rise_Idx
        ADDA  #16
; A = angle: A = the size of its run, B = its sign. X is left at the sine table.
Get_Run_Idx
        LDX   #Sine_Table_at
        CLRB                      ; the first half turn points right
        BITA  #$20
        BEQ   .half
        DECB
.half   ANDA  #$1F
        LDA   A,X
        CMPA  #127                ; the table's 127 stands for 1, which is 128 here
        SBCA  #$FF
        RTS

        SETDP $C8
        ORG   $F5EF
; DP = $C8. The trig pairs of Vec_Angle into Vec_Rise_Index and Vec_Run_Index.
; X is kept.
Get_Rise_Run
        PSHS  X
        LDA   <Vec_Angle
        BSR   Get_Rise_Idx
        STD   <Vec_Rise_Index
        LDA   <Vec_Angle
        BSR   Get_Run_Idx
        STD   <Vec_Run_Index
        PULS  X,PC

        ORG   $F5FF
; DP = $C8; A = length, B = angle counted from the right (0 right, 48 up):
; A = rise, B = run, the length's parts. X, Y and U are kept.
Rise_Run_X
        ADDB  #16
; The same with the angle counted from up.
Rise_Run_Y
        STA   <Vec_RiseRun_Len
; The same with the length in Vec_RiseRun_Len.
Rise_Run_Len
        STB   <Vec_Angle
        BSR   Get_Rise_Run
; The length's parts along the trig pairs already there.
misc_rise_run
        LDA   <Vec_RiseRun_Len
        CLRB
        JMP   misc_rot_point
        SETDP $D0

; ---------------------------------------------------------------- rotation
; The lists are turned clockwise by the angle into the destination, which
; may be the source itself. Each point (y, x) becomes (y rise - x run, x rise +
; y run), rounded and kept within -128..127. X ends past the source and U past
; the destination; Y and DP are kept.

        ORG   $F610
; A = angle, B = points - 1, X -> (y, x) pairs, U -> destination.
Rot_VL_ab
        STA   Vec_Angle
; B = points - 1, the angle in Vec_Angle.
Rot_VL_b
        BRA   misc_rot_b
        ORG   $F616
; The count in Vec_Misc_Count, the angle in Vec_Angle.
Rot_VL
        LDB   Vec_Misc_Count
misc_rot_b
        JSR   misc_rot_trig
        BRA   Rot_VL_dft

        ORG   $F61F
; A = angle, X -> {mode, y, x}... ended by $01, U -> destination: the modes
; are copied, the points turned, the $01 copied.
Rot_VL_Mode_a
        STA   Vec_Angle
; The angle in Vec_Angle.
Rot_VL_Mode
        JSR   misc_rot_trig
        BRA   Rot_VL_M_dft

        ORG   $F62B
; A mode list turned by the trig pairs already in Vec_Rise_Index and
; Vec_Run_Index (from the last rotation or Get_Rise_Run).
Rot_VL_M_dft
        LDA   ,X+
        STA   ,U+
        CMPA  #1
        BEQ   misc_rot_rts
        BSR   misc_rot_next
        BRA   Rot_VL_M_dft

; B = points - 1: a pair list turned by the trig pairs already there.
Rot_VL_dft
        PSHS  B
.pair   BSR   misc_rot_next
        TST   ,S
        BEQ   .done
        DEC   ,S
        BRA   .pair
.done   PULS  B,PC

misc_rot_next
        LDD   ,X++
        JSR   misc_rot_point
        STD   ,U++
misc_rot_rts
        RTS

; The trig pairs of Vec_Angle, whatever the DP. B and X are kept.
misc_rot_trig
        PSHS  B,DP
        LDA   #$C8
        TFR   A,DP
        BSR   Get_Rise_Run
        PULS  B,DP,PC

; ---------------------------------------------------------------- moving memory

        ORG   $F67F
; A = bytes - 1 (0-127), U -> source, X -> destination: copied, last byte first.
; X and U are kept; A ends as $FF.
Move_Mem_a_1
        LDB   A,U
        STB   A,X
; A = bytes (0-128).
Move_Mem_a
        DECA
        BPL   Move_Mem_a_1
        RTS

; ---------------------------------------------------------------- game options

        SETDP $D0

        ORG   $F7A9
; The option screen: A = most players, B = number of games. Button 1 steps the
; players, buttons 2 and 3 the game, up and down; button 4 starts, and so do 10
; seconds without a press. Only button 4: a game that reads its buttons as it
; starts expects button 4 held. Vec_Num_Players and Vec_Num_Game (both from 1)
; hold the choice. Returns with DP = $D0; Y and U are not kept.
Select_Game
        STD   Vec_Max_Players     ; and Vec_Max_Games
        LDD   #$0101
        STD   Vec_Num_Players     ; and Vec_Num_Game
        LDX   #SELECT_FRAMES
        PSHS  X                   ; frames left
.frame  JSR   Wait_Recal_at
        LDA   #SELECT_BRIGHT
        JSR   Intensity_a_at
        LDY   #misc_players
        LDA   Vec_Num_Players
        BSR   Display_Option
        LEAY  misc_game-misc_players,Y
        LDA   Vec_Num_Game
        BSR   Display_Option
        JSR   Read_Btns_at
        TSTA
        BEQ   .idle
        LDX   #SELECT_FRAMES      ; a press starts the count again
        STX   ,S
        BITA  #$08
        BNE   .start
        LDX   #Vec_Num_Players
        BITA  #$01
        BEQ   .game
        BSR   misc_step
.game   LEAX  1,X
        BITA  #$02
        BEQ   .down
        BSR   misc_step
.down   BITA  #$04
        BEQ   .frame
        BSR   misc_step_down
        BRA   .frame
.idle   LDX   ,S
        LEAX  -1,X
        STX   ,S
        BNE   .frame
.start  PULS  X,PC

; X -> Vec_Num_Players or Vec_Num_Game: the next number, back to 1 after the
; largest in Vec_Max_Players or Vec_Max_Games. A is kept.
misc_step
        LDB   ,X
        CMPB  Vec_Max_Players-Vec_Num_Players,X
        BLO   .up
        CLRB
.up     INCB
misc_store
        STB   ,X
        RTS
; The number before, the largest after 1.
misc_step_down
        LDB   ,X
        DECB
        BNE   misc_store
        LDB   Vec_Max_Players-Vec_Num_Players,X
        BRA   misc_store

misc_players
        FCB   $20,$C0
        FCC   "PLAYERS"
        FCB   $80
misc_game
        FCB   $F0,$C0
        FCC   "GAME"
        FCB   $80

        ORG   $F835
; DP = $D0. Y -> {y, x, label, $80}, A = value 0-255: the label, a space and the
; value in decimal, printed at (y, x) from the beam's place. The value is made
; as a score at $C85E, the music's envelope timers. Y is kept.
Display_Option
        PSHS  U,Y,X,A
        LEAS  -OPTION_BUFFER,S
        LEAU  ,S
        LEAX  2,Y
        LDB   #OPTION_LABEL_MAX
.label  LDA   ,X+
        BMI   .value
        STA   ,U+
        DECB
        BNE   .label
.value  JMP   misc_option

; ---------------------------------------------------------------- scores

        ORG   $F84F
; X -> score: five spaces and 0.
Clear_Score
        LDD   #$2020
        STD   ,X
        STD   2,X
        STA   4,X
        LDD   #'0'<<8|$80
        STD   5,X
        RTS

; A = points 0-255, X -> score: the points added.
Add_Score_a
        BSR   misc_bcd
        BRA   Add_Score_d

; A = 0-255: A = its hundreds, B = its tens and ones, in BCD.
misc_bcd
        LDB   #$FF
.hundreds
        INCB
        SUBA  #100
        BCC   .hundreds
        ADDA  #100
        PSHS  D                   ; the rest, the hundreds
        LDB   #205
        MUL                       ; rest x 205 / 2048 = rest / 10 for rest < 100
        LSRA
        LSRA
        LSRA
        LDB   #6
        MUL
        ADDB  ,S+                 ; rest + 6 x tens: BCD
        PULS  A,PC

        ORG   $F87C
; D = points in BCD (4 digits), X -> score: the points added, a space counting
; as 0; leading zeros then become spaces. Past 999999 it stays 999999. X is kept.
Add_Score_d
        PSHS  X,D                 ; the points, the score
        CLR   ,-S                 ; 0 carry, 1-2 points, 3-4 score
        LEAX  SCORE_DIGITS,X
.digit  LDA   ,-X
        ORA   #$10                ; a space reads as '0'
        STA   ,X
        LDB   2,S
        ANDB  #$0F
        ADDB  ,S
        ADDB  ,X
        CLR   ,S
        CMPB  #'9'
        BLS   .store
        SUBB  #10
        INC   ,S
.store  STB   ,X
        LDB   #4                  ; the next digit of the points
.shift  LSR   1,S
        ROR   2,S
        DECB
        BNE   .shift
        CMPX  3,S
        BNE   .digit
        TST   ,S
        LBNE  misc_score_max
.strip  LDB   #SCORE_DIGITS-1
        BSR   Strip_Zeros
        LEAS  3,S
        PULS  X,PC

        ORG   $F8B7
; X -> score, B = how many leading characters may change: leading zeros become
; spaces, up to the first other character. X ends there.
Strip_Zeros
        DECB
        BMI   .done
        LDA   ,X
        CMPA  #'0'
        BNE   .done
        LDA   #' '
        STA   ,X+
        BRA   Strip_Zeros
.done   RTS

        ORG   $F8C7
; X, U -> scores: A = 0 equal, 1 X's higher, 2 U's higher. Spaces count as 0.
; X and U are kept.
Compare_Score
        PSHS  U,X,B
        LDB   #SCORE_DIGITS
        JMP   misc_compare

        ORG   $F8D8
; X -> score, U -> high score (Vec_High_Score): the score copied there when
; higher. X and U are kept.
New_High_Score
        BSR   Compare_Score
        DECA
        BNE   .done
        JMP   misc_new_high
.done   RTS

; ---------------------------------------------------------------- bodies
; Bodies that do not fit before the next entry point. Entry points not provided
; ($F8E5, $F8F3, $F8FF) keep their trap byte.

        ORG   $F596
; A = a signed byte, X -> trig pair: D = A x the pair's value x 128.
misc_trig_mul
        TFR   A,B
        EORA  1,X
        PSHS  A                   ; bit 7: the product's sign
        TSTB
        BPL   .size
        NEGB
.size   LDA   ,X
        MUL
        TST   ,S+
        BPL   .done
        NEGA
        NEGB
        SBCA  #0
.done   RTS

; A = y, B = x: A = y', B = x', turned by the trig pairs. X is kept.
misc_rot_point
        PSHS  X,D                 ; y, x
        LDX   #Vec_Run_Index
        TFR   B,A
        BSR   misc_trig_mul
        PSHS  D                   ; x run
        LDA   2,S
        BSR   misc_trig_mul
        PSHS  D                   ; 0-1 y run, 2-3 x run, 4 y, 5 x
        LEAX  Vec_Rise_Index-Vec_Run_Index,X
        LDA   4,S
        BSR   misc_trig_mul
        SUBD  2,S
        JSR   misc_round
        STA   4,S                 ; y'
        LDA   5,S
        BSR   misc_trig_mul
        ADDD  ,S
        JSR   misc_round
        STA   5,S                 ; x'
        LEAS  4,S
        PULS  D,X,PC

        SETDP $C8
        ORG   $F65B
; DP = $C8. A = a length: A = length x run, by the trig pairs already in
; Vec_Rise_Index and Vec_Run_Index. X is kept.
Xform_Run_a
        STA   <Vec_RiseRun_Len
; The length in Vec_RiseRun_Len.
Xform_Run
        BSR   Xform_Rise
        BRA   misc_xform_run
; A = a length: A = length x rise.
Xform_Rise_a
        STA   <Vec_RiseRun_Len
Xform_Rise
        BRA   misc_rise_run
misc_xform_run
        TFR   B,A
        RTS
        SETDP $D0

; Add_Score_d past 999999: six nines.
misc_score_max
        LDD   #'9'<<8|SCORE_DIGITS-1
        JSR   Clear_x_b_a
        JMP   Add_Score_d.strip

; D = a value x 128: A = the value rounded, kept within -128..127. Shifting D
; left puts the value in A and its true sign in the carry; they differ exactly
; when the value does not fit.
misc_round
        ADDD  #64
        ASLB
        ROLA
        BVC   .done
        LDA   #$7F
        ADCA  #0                  ; $80 when the true value was negative
.done   RTS

        ORG   $F8CE
misc_bits
        FCB   $01,$02,$04,$08,$10,$20,$40,$80

        SETDP $D0

        ORG   $F8E6
misc_dec_body
        INCB
.count  TST   ,X+
        BEQ   .next
        DEC   -1,X
.next   DECB
        BNE   .count
        RTS

        ORG   $F8F4
misc_new_high
        PSHS  U,X
        EXG   X,U
        LDA   #SCORE_DIGITS+1
        JSR   Move_Mem_a
        PULS  U,X,PC

        ORG   $F900
; Display_Option's end: U past the label copied, the value above the buffer.
misc_option
        LDA   #' '
        STA   ,U+
        LDX   #OPTION_SCORE
        JSR   Clear_Score
        LDA   OPTION_BUFFER,S
        JSR   Add_Score_a
.spaces LDA   ,X+
        CMPA  #' '
        BEQ   .spaces
.digits STA   ,U+
        BMI   .print              ; the $80 copied too
        LDA   ,X+
        BRA   .digits
.print  LDD   ,Y
        LEAU  ,S
        JSR   Print_Str_d_at
        LEAS  OPTION_BUFFER+1,S
        PULS  X,Y,U,PC
