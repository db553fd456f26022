; Rise_Run_Angle's body: the angle of a direction (rise, run), in 64ths of a turn
; from up, clockwise, the way Get_Rise_Idx, Get_Run_Idx and Rise_Run_Len count.
; It uses no RAM, so it works with any DP.

; A = rise, B = run: A = the angle, the nearest 64th of a turn. B, X, Y and U
; are kept.
angle_of_rise_run
        PSHS  X,D                 ; 0 rise, 1 run: their signs pick the quarter
        JSR   Abs_a_b             ; their sizes, 0-128
        PSHS  B
        CMPA  ,S+
        BHS   .steep
        BSR   angle_in_eighth     ; nearer the run's axis: counted from there
        NEGA
        ADDA  #16
        BRA   .quarter
.steep  EXG   A,B                 ; nearer the rise's axis
        BSR   angle_in_eighth
.quarter
        TST   ,S                  ; pointing down: mirrored about the run's axis
        BPL   .right
        NEGA
        ADDA  #32
.right  TST   1,S                 ; pointing left: mirrored about the rise's axis
        BPL   .done
        NEGA
        ANDA  #63
.done   STA   ,S
        PULS  D,X,PC

; A = s, B = l, sizes with s <= l: A = the angle whose tangent is s / l, 0-8,
; rounded; B = l. That is the number of edges the slope lies above.
angle_in_eighth
        PSHS  D                   ; 0 s, 1 l
        LDX   #angle_edges
.edge   LDA   ,S
        LDB   1,X
        MUL                       ; s q
        PSHS  D
        LDA   3,S
        LDB   ,X++
        MUL                       ; l p
        CMPD  ,S++
        BLO   .edge               ; s / l above p / q
        TFR   X,D
        SUBD  #angle_edges+2
        LSRB
        STB   ,S
        PULS  D,PC

; The edges between the rounded angles k and k + 1 of an eighth of a turn, at
; tan((k + 1/2) x 2 pi / 64), each as the largest fraction p / q no more than it
; with q up to 128: a slope s / l of sizes up to 128 lies above the edge exactly
; when s q > l p, with no rounding on the way. The last pair, 1 / 0, stops the
; count at 8.
angle_edges
        FCB   5,102
        FCB   4,27
        FCB   1,4
        FCB   39,109
        FCB   26,55
        FCB   76,127
        FCB   66,89
        FCB   29,32
        FCB   1,0
