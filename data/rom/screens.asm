; Our own screens: the main screen with the controller panel, the cartridge's
; title screen. Each item of a layout is drawn from the centre: zero the beam, set
; its brightness, a blank move to where it starts, then its pattern list or text.

KIND_LIST   EQU   0
KIND_TEXT   EQU   1

FRAME_LIT   EQU   $50
LOGO_LIT    EQU   $7F
FIELD_LIT   EQU   $28
STATUS_LIT  EQU   $5F
MARK_DIM    EQU   $30
MARK_LIT    EQU   $7F
CROSS_LIT   EQU   $7F
TITLE_LIT   EQU   $6F

CART_START_T2 EQU RFRSH_OWN-10000 ; timer 2's count when the cartridge starts

; One picture per frame, for as long as the ROM has the console.
screen_loop
        JSR   wait_frame
        LDA   rom_mode
        CMPA  #MODE_TITLE
        BNE   sl_frame
        DEC   rom_timer
        BNE   sl_frame
; The cartridge starts at the same point of a frame, however long its title took.
sl_start
        LDA   <VIA_T2CH
        CMPA  #CART_START_T2>>8
        BHI   sl_start
        JMP   cart_run
sl_frame
        JSR   Read_Btns
        JSR   Joy_Analog
        JSR   sound_frame
        LDA   rom_mode
        CMPA  #MODE_TITLE
        BNE   sl_main
        JSR   screen_title
        BRA   screen_loop
sl_main
        JSR   screen_main
        BRA   screen_loop

screen_main
        LDX   #layout_frame_logo
        JSR   draw_items
        LDX   #layout_panel
        JSR   draw_items
        LDX   #item_no_cart
        LDA   rom_mode
        CMPA  #MODE_BAD
        BNE   sm_status
        LDX   #item_bad_cart
sm_status
        JSR   draw_item
        JSR   draw_markers
        JSR   draw_cross
        JMP   Reset0Ref

; The title lines of the cartridge's header, for TITLE_FRAMES frames.
screen_title
        LDX   #layout_logo
        JSR   draw_items
        JSR   draw_titles
        JMP   Reset0Ref

; X -> items ended by a byte with bit 7 set.
draw_items
        LDA   ,X
        BMI   dis_end
        BSR   draw_item
        BRA   draw_items
dis_end
        RTS

; X -> item {brightness, move scale, dy, dx, scale, kind, pointer}; X left past it.
draw_item
        JSR   Reset0Ref
        LDA   ,X
        JSR   Intensity_a
        LDA   1,X
        STA   <VIA_T1CL
        LDD   2,X
        JSR   Moveto_d
        LDA   4,X
        STA   <VIA_T1CL
        PSHS  X,U
        LDA   5,X
        LDX   6,X
        TSTA
        BEQ   di_list
        TFR   X,U
        JSR   print_str
        BRA   di_done
di_list
        JSR   draw_list
di_done
        PULS  X,U
        LEAX  8,X
        RTS

; The four button markers: a box with its number, bright while the button is held.
draw_markers
        CLR   rom_marker
dm_loop
        JSR   Reset0Ref
        LDA   Vec_Btn_State
        LDB   rom_marker
dm_shift
        DECB
        BMI   dm_test
        LSRA
        BRA   dm_shift
dm_test
        LSRA
        LDA   #MARK_DIM
        BCC   dm_lit
        LDA   #MARK_LIT
dm_lit
        JSR   Intensity_a
        LDA   #100
        STA   <VIA_T1CL
        LDB   rom_marker
        ASLB
        LDX   #marker_places
        LDD   B,X
        JSR   Moveto_d
        LDA   #24
        STA   <VIA_T1CL
        LDX   #marker_box
        JSR   draw_list
        LDA   #12
        STA   <VIA_T1CL
        LDB   rom_marker
        ASLB
        LDX   #marker_labels
        LDU   B,X
        JSR   print_str
        INC   rom_marker
        LDA   rom_marker
        CMPA  #4
        BLO   dm_loop
        RTS

; The cross inside the joystick field, displaced by the joystick's two values.
draw_cross
        JSR   Reset0Ref
        LDA   #CROSS_LIT
        JSR   Intensity_a
        LDA   #160
        STA   <VIA_T1CL
        LDA   #-84                ; the field's centre: 13,440 below the screen's
        CLRB
        JSR   Moveto_d
        LDA   #32
        STA   <VIA_T1CL
        LDA   Vec_Joy_1_Y
        LDB   Vec_Joy_1_X
        JSR   Moveto_d
        LDA   #14
        STA   <VIA_T1CL
        LDX   #cross_list
        JMP   draw_list

; X -> a list of lines and moves ($FF and $00 patterns, as Draw_VLp takes them) with
; the font's move after its end, here none; the beam just moved (ZERO released, the
; shift register at 0). The font's loop spends fewer cycles and VIA writes on each
; stroke than Draw_VLp. Leaves the beam off; A, B, X changed.
draw_list
        PSHS  Y
        LDY   #0
        JSR   font_strokes
        PULS  Y,PC

; The header's title lines {height, width, y, x, text, $80}... $00, printed as a
; cartridge prints a list: each from the centre with Print_Str_hwyx, in the raster
; font at the line's own height and width. At most TITLE_CHARS_MAX characters in all,
; so that any header the check lets through is drawn within one frame: each line
; is copied, cut to what is left of that, to rom_title_line first.
TITLE_CHARS_MAX EQU 64

draw_titles
        LDA   #TITLE_CHARS_MAX
        STA   rom_text_left
        LDU   rom_titles
dt_line
        LDA   ,U
        BEQ   dt_end
        LDX   #rom_title_line
        LDD   ,U++                ; height, width
        STD   ,X++
        LDD   ,U++                ; y, x
        STD   ,X++
        LDB   rom_text_left
dt_copy
        LDA   ,U+
        BMI   dt_copied
        TSTB
        BEQ   dt_copy             ; past the budget: left out
        STA   ,X+
        DECB
        BRA   dt_copy
dt_copied
        STB   rom_text_left
        LDA   #$80
        STA   ,X
        CMPX  #rom_title_line+4
        BEQ   dt_line             ; nothing of it to draw
        PSHS  U
        JSR   Reset0Ref
        LDA   #TITLE_LIT
        JSR   Intensity_a
        LDU   #rom_title_line
        JSR   Print_Str_hwyx
        PULS  U
        BRA   dt_line
dt_end
        RTS

; Layouts. Positions are in units of the move scale from the centre, y up: the frame
; runs 16,000 across and 20,000 up from the centre, QUENRIX is 27,824 wide.
layout_frame_logo
        FCB   FRAME_LIT,160,-125,-100,160,KIND_LIST
        FDB   frame_list
layout_logo
        FCB   LOGO_LIT,127,83,-110,47,KIND_TEXT
        FDB   text_logo
        FCB   $FF
layout_panel
        FCB   FIELD_LIT,160,-115,-31,160,KIND_LIST
        FDB   field_list
        FCB   $FF
item_no_cart
        FCB   STATUS_LIT,127,24,-73,18,KIND_TEXT
        FDB   text_no_cart
item_bad_cart
        FCB   STATUS_LIT,127,24,-79,18,KIND_TEXT
        FDB   text_bad_cart

; Each list ends with no move after it, as draw_list takes them.
frame_list
        FCB   $FF,125,0,$FF,125,0
        FCB   $FF,0,100,$FF,0,100
        FCB   $FF,-125,0,$FF,-125,0
        FCB   $FF,0,-100,$FF,0,-100
        FCB   1,0,0
field_list
        FCB   $FF,62,0,$FF,0,62,$FF,-62,0,$FF,0,-62
        FCB   1,0,0
; A 2,400 box at scale 24, then to where its number starts at scale 12.
marker_box
        FCB   $FF,100,0,$FF,0,100,$FF,-100,0,$FF,0,-100
        FCB   $00,26,34
        FCB   1,0,0
cross_list
        FCB   $00,0,-50,$FF,0,100,$00,50,-50,$FF,-100,0
        FCB   1,0,0
; Bottom-left corners of the markers at scale 100.
marker_places
        FCB   -62,-102,-62,-42,-62,18,-62,78
marker_labels
        FDB   text_1,text_2,text_3,text_4

text_logo
        FCC   "QUENRIX"
        FCB   $80
text_no_cart
        FCC   "NO CARTRIDGE"
        FCB   $80
text_bad_cart
        FCC   "BAD CARTRIDGE"
        FCB   $80
text_1
        FCC   "1"
        FCB   $80
text_2
        FCC   "2"
        FCB   $80
text_3
        FCC   "3"
        FCB   $80
text_4
        FCC   "4"
        FCB   $80
