; The cartridge: present when its first byte is not 0. Its header is a text line
; ended by $80, a music pointer, title lines {height, width, y, x, text, $80} and a
; $00; the program starts at the byte after it. Every part has a bound, so a header
; that runs past one is rejected rather than followed.

COPYRIGHT_MAX    EQU   32         ; characters of the first line
TITLE_LINES_MAX  EQU   8
TITLE_TEXT_MAX   EQU   64         ; characters of one title line
TITLE_FRAMES     EQU   90         ; three seconds of title screen

; Sets rom_mode, and for a good header rom_titles, rom_cart_start and rom_timer.
cart_check
        LDX   #0
        LDA   ,X
        BNE   cc_present
        LDA   #MODE_EMPTY
        STA   rom_mode
        RTS
cc_present
        LDB   #COPYRIGHT_MAX+1
cc_copyright
        LDA   ,X+
        CMPA  #$80
        BEQ   cc_music
        BHI   cc_bad
        DECB
        BNE   cc_copyright
        BRA   cc_bad
cc_music
        LDD   ,X++                ; the tune the title screen plays
        STD   rom_music
        STX   rom_titles
        LDA   #TITLE_LINES_MAX+1
        STA   rom_count
cc_line
        LDA   ,X
        BEQ   cc_good
        DEC   rom_count
        BEQ   cc_bad
        LEAX  4,X
        LDB   #TITLE_TEXT_MAX+1
cc_text
        LDA   ,X+
        CMPA  #$80
        BEQ   cc_line
        BHI   cc_bad
        DECB
        BNE   cc_text
cc_bad
        LDA   #MODE_BAD
        STA   rom_mode
        RTS
cc_good
        LEAX  1,X
        STX   rom_cart_start
        LDA   #TITLE_FRAMES
        STA   rom_timer
        LDA   #1                  ; the header's tune starts with the title
        STA   Vec_Music_Flag
        LDA   #MODE_TITLE
        STA   rom_mode
        RTS

; Hands the console to the cartridge as it expects it: the default stack, DP on the
; VIA, interrupts masked, the RAM below the stack cleared but for its defaults, the
; VIA set up for drawing, the sound off, the beam at the centre, a frame of
; Vec_Rfrsh cycles running. The text size stays that of the header's last title
; line, as the title screen left it: a cartridge that never sets Vec_Text_HW
; prints at its title's size.
cart_run
        ORCC  #$50
        LDY   rom_cart_start
        LDX   rom_titles
        LDU   Vec_Text_HW
cr_title
        LDA   ,X
        BEQ   cr_titled
        LDU   ,X
        LEAX  4,X
cr_text
        LDA   ,X+
        BPL   cr_text
        BRA   cr_title
cr_titled
        LDS   #Vec_Default_Stk
        LDA   #$D0
        TFR   A,DP
        LDX   #$C800
        LDD   #0
cr_clear
        STD   ,X++
        CMPX  #Vec_Default_Stk
        BLO   cr_clear
        PSHS  U
        JSR   os_init
        JSR   frame_start
        PULS  U
        STU   Vec_Text_HW
        JMP   ,Y
