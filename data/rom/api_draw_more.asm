; Bodies of routines of api_draw.asm that do not fit at their addresses, in our
; own code area.

; Dot_List_Reset's body.
drw_dot_list_reset
        LDA   ,X+
        BGT   .end
        PSHS  A
        LDD   ,X++
        JSR   Moveto_d
        PULS  A
        TSTA
        BEQ   drw_dot_list_reset
        JSR   Dot_here
        BRA   drw_dot_list_reset
.end    JMP   Reset0Ref
