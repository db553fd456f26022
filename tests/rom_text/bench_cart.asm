; Print_Str_d's time for texts of a few lengths at a few sizes: each print is timed
; with timer 2, which nothing else here uses, and the counts are kept in a table.
        INCLUDE "text.inc"

TIMES           EQU $CA00     ; timer 2's count after each print, started at $FFFF
BENCH_PTR       EQU $CA7E
VIA_T2CH        EQU $D009

calls   LDD   #entries
        STD   BENCH_PTR
        LDY   #TIMES
.next   LDX   BENCH_PTR
        LDD   ,X++                ; height, width; 0 ends the table
        BEQ   .done
        STD   Vec_Text_HW
        LDU   ,X++
        STX   BENCH_PTR
        LDD   #$FFFF
        STB   VIA_T2CL
        STA   VIA_T2CH            ; the count starts
        LDD   #$E090              ; y -32, x -112
        JSR   Print_Str_d
        LDD   VIA_T2CL            ; reading the low byte first stops the count
        STD   ,Y++
        BRA   .next
.done   RTS

entries FDB   $F848,one,$F848,five,$F848,ten,$F848,twenty
        FDB   $F850,one,$F850,five,$F850,ten,$F850,twenty
        FDB   $F851,ten,$F840,ten
        FDB   0
one     FCC   "A"
        FCB   $80
five    FCC   "SCORE"
        FCB   $80
ten     FCC   "GAME OVER!"
        FCB   $80
twenty  FCC   "PRESS BUTTON 4 START"
        FCB   $80
