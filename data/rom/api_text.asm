; System routines cartridges call: the text family, at their fixed addresses.
; The raster text itself is drawn by raster.asm.
;
; Every routine expects DP = $D0, keeps Y and S, changes D and X, and returns with
; the beam held at the centre (ZERO) and the ACR back at $98. Print_Str gives the
; caller's scale back; the others move at $7F first and leave $7F. Timer 2's
; counter, the frame timer, is never touched: only its low latch, which the next
; frame start writes again.

CHAR_INFINITY EQU $6C

        ORG   $F373
; U -> height, width, y, x, text: the size is kept in Vec_Text_HW.
Print_Str_hwyx
        LDD   ,U++
        STD   Vec_Text_HW
; U -> y, x, text.
Print_Str_yx
        LDD   ,U++
; A = y, B = x from where the beam is, at scale $7F; U -> text. Leaves U past it.
Print_Str_d
        JMP   raster_move
ships_end
        PULS  D,X                 ; the text
        PULS  B,U,PC              ; the position's x, U

        ORG   $F383
pl_hw_next
        BSR   Print_Str_hwyx

; U -> {height, width, y, x, text}... $00: each entry from the centre. Leaves U on
; the $00, so a caller can test what follows.
Print_List_hw
        LDA   ,U
        BNE   pl_hw_next
        RTS

; U -> {y, x, text}... $00, at least one entry. Leaves U on the $00.
Print_List
        BSR   Print_Str_yx
; The same, where the list may be empty.
Print_List_chk
        LDA   ,U
        BNE   Print_List
        RTS

; X -> the position word.
Print_Ships_x
        LDX   ,X
; X = y:x, A = the marker's code, B = count: the marker, a dash and the count as
; a digit, infinity above 9. U is kept.
Print_Ships
        CMPB  #9
        BLS   .digit
        LDB   #CHAR_INFINITY-'0'
.digit  ADDB  #'0'
        PSHS  U,X,B
        LDB   #'-'
        PSHS  D                   ; marker, dash, digit, then the position's y, x
        LDA   #$80
        STA   3,S                 ; the text ends after the digit
        TFR   X,D
        LEAU  ,S
        BSR   Print_Str_d
        BRA   ships_end

        ORG   $F495
; U -> text, the beam where its top line starts. Leaves U past the text.
Print_Str
        JMP   raster_print

        INCLUDE "api_text_font.asm"
