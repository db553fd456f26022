; Reads the buttons and the joysticks each picture the way cartridges do, and
; keeps what it read where the test looks. The test chooses Read_Btns or
; Read_Btns_Mask with a mask of its own through MODE and MASK.
MODE    EQU   $CA90               ; 0: Read_Btns; otherwise Read_Btns_Mask with MASK
MASK    EQU   $CA91
PRESSES EQU   $CA98               ; one counter per button: reads that reported it
BUTTONS EQU   $CAA0               ; $C80F-$C819 after the read
ANALOG  EQU   $CAB0               ; $C81B-$C81E after Joy_Analog
DIGITAL EQU   $CAB4               ; and after Joy_Digital

        ORG   0
        FCC   "g 2026 QUENRIX"
        FCB   $80
        FDB   $FD0D
        FCB   $F8,$50,$20,-$40
        FCC   "INPUT TEST"
        FCB   $80
        FCB   0

start
        LDD   #1<<8|3
        STD   Vec_Joy_Mux_1_X
        LDD   #5<<8|7
        STD   Vec_Joy_Mux_1_X+2
        LDA   #$A5
        STA   STARTED
picture
        JSR   Wait_Recal
        JSR   new_picture
        LDA   MODE
        BNE   .mask
        JSR   magic
        JSR   Read_Btns           ; slot 0
        JSR   record
        BRA   .count
.mask   LDA   MASK
        JSR   magic
        JSR   Read_Btns_Mask      ; slot 0
        JSR   record
.count  LDX   #PRESSES
        LDB   #4
.button LSRA
        BCC   .next
        INC   ,X
.next   LEAX  1,X
        DECB
        BNE   .button
        LDX   #Vec_Btn_State
        LDU   #BUTTONS
        LDB   #11
        JSR   copy
        JSR   magic
        JSR   Joy_Analog          ; slot 1
        JSR   record
        LDX   #Vec_Joy_1_X
        LDU   #ANALOG
        LDB   #4
        JSR   copy
        JSR   magic
        JSR   Joy_Digital         ; slot 2
        JSR   record
        LDX   #Vec_Joy_1_X
        LDU   #DIGITAL
        LDB   #4
        JSR   copy
        JMP   picture

        INCLUDE "api.inc"
