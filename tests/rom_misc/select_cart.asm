; Runs the option screen the way games do before they start, then keeps what it
; chose and shows nothing more.
STARTED  EQU   $C900              ; $A5 once the program runs
CHOSEN   EQU   $C901              ; $5A once Select_Game has returned
PLAYERS  EQU   $C902              ; Vec_Num_Players and Vec_Num_Game after the call
GAME     EQU   $C903
KEPT_DP  EQU   $C904              ; DP it returned with
MAX      EQU   $C905              ; Vec_Max_Players and Vec_Max_Games after it

Wait_Recal     EQU $F192
Select_Game    EQU $F7A9
Vec_Num_Players EQU $C879
Vec_Max_Players EQU $C84F

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "OPTIONS"
        FCB   $80
        FCB   0

start
        LDA   #$A5
        STA   STARTED
        LDD   #2<<8|4             ; two players at most, four games
        JSR   Select_Game
        TFR   DP,A
        STA   KEPT_DP
        LDD   Vec_Num_Players
        STD   PLAYERS
        LDD   Vec_Max_Players
        STD   MAX
        LDA   #$5A
        STA   CHOSEN
done
        JSR   Wait_Recal
        BRA   done
