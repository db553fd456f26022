; Start-up and restart, where cartridges expect them. The reset vector and a
; cartridge's JMP $F000 arrive at Cold_Start; Warm_Start starts again without
; clearing what a restart keeps: the high score, the cold-start flag.

        ORG   $F000
Cold_Start
        ORCC  #$50                ; no interrupts until a cartridge asks for them
        LDS   #Vec_Default_Stk
        LDA   #$D0
        TFR   A,DP
        LDD   Vec_Cold_Flag
        CMPD  #COLD_FLAG
        BEQ   Warm_Start
; Power-on RAM holds no valid flag, nor does the RAM of a cartridge that cleared it
; to ask for a full restart: every byte goes, the high score is reset.
        LDX   #$C800
        LDD   #0
cs_clear
        STD   ,X++
        CMPX  #$CC00
        BLO   cs_clear
        LDX   #Vec_High_Score
        JSR   score_clear
        LDD   #COLD_FLAG
        STD   Vec_Cold_Flag
        BRA   Warm_Start

        ORG   $F06C
Warm_Start
        ORCC  #$50
        LDS   #Vec_Default_Stk
        LDA   #$D0
        TFR   A,DP
; Everything below the stack is cleared before anything is pushed; the high score,
; the interrupt slots and the flag lie above it.
        LDX   #$C800
        LDD   #0
ws_clear
        STD   ,X++
        CMPX  #Vec_Default_Stk
        BLO   ws_clear
        JSR   os_init
; Our own screens draw one picture per displayed frame.
        LDD   #RFRSH_OWN
        JSR   refresh_set
        JSR   frame_start
        JSR   cart_check
        JSR   jingle_start
        JMP   screen_loop
