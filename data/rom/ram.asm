; RAM: $C800-$CBFF. The low part holds the variables cartridges share with the
; system ROM, at the addresses they expect; the ROM's own screens keep their state
; in $C880-$C8FF, which belongs to the cartridge once it runs.

Vec_Snd_Shadow   EQU   $C800      ; last value written to each sound register 0-14
Vec_Btn_State    EQU   $C80F      ; buttons held, 1 = pressed (bits 0-3: buttons 1-4)
Vec_Joy_1_X      EQU   $C81B      ; joystick, signed: <0 left, >0 right
Vec_Joy_1_Y      EQU   $C81C      ; <0 down, >0 up
Vec_Joy_Mux_1_X  EQU   $C81F      ; port B values that route each pot to the comparator
Vec_Joy_Mux_1_Y  EQU   $C820
Vec_Joy_Mux_2_X  EQU   $C821
Vec_Joy_Mux_2_Y  EQU   $C822
Vec_Loop_Count   EQU   $C825      ; frames drawn (word)
Vec_Brightness   EQU   $C827      ; intensity last set
Vec_Dot_Dwell    EQU   $C828
Vec_Text_HW      EQU   $C82A      ; text height and width
Vec_Rfrsh        EQU   $C83D      ; frame time in cycles, low byte first
Vec_Music_Work   EQU   $C83F      ; sound image, registers 13 down to 0
Vec_Freq_Table   EQU   $C84D
Vec_Seed_Ptr     EQU   $C87B
Vec_Random_Seed  EQU   $C87D
Vec_Default_Stk  EQU   $CBEA      ; stack top
Vec_High_Score   EQU   $CBEB
Vec_SWI3_Vector  EQU   $CBF2      ; jump slots the interrupt vectors go through
Vec_FIRQ_Vector  EQU   $CBF5
Vec_IRQ_Vector   EQU   $CBF8
Vec_SWI_Vector   EQU   $CBFB
Vec_Cold_Flag    EQU   $CBFE      ; COLD_FLAG once the ROM has set the RAM up

; The sound family: the music player's and the explosion's state. The two share
; bytes, as cartridges expect: a tune and an explosion do not play at once.
Vec_ADSR_Table   EQU   $C84F      ; the tune's envelope: 32 amplitude nibbles
Vec_Twang_Table  EQU   $C851      ; the tune's pitch offsets: 8 signed bytes
Vec_Music_Ptr    EQU   $C853      ; the tune's next step
Vec_Expl_ChanA   EQU   $C853      ; explosion: tone period / 16
Vec_Expl_Chans   EQU   $C854      ; explosion: the channels it sounds on, bits 0-2
Vec_Music_Chan   EQU   $C855      ; channel of the note being read, 0-2
Vec_Music_Flag   EQU   $C856      ; 1 starts a tune, $80 while it plays, 0 once over
Vec_Duration     EQU   $C857      ; frames left of the step playing
Vec_Music_Twang  EQU   $C858      ; place in the pitch offsets, 0-7
Vec_Expl_1       EQU   $C858      ; explosion: its four bytes as the caller gave them
Vec_Expl_2       EQU   $C859
Vec_Expl_3       EQU   $C85A
Vec_Expl_4       EQU   $C85B
Vec_Expl_Chan    EQU   $C85C      ; explosion: amplitude, 15 fading to 0
Vec_Expl_ChanB   EQU   $C85D      ; explosion: noise period
Vec_ADSR_Timers  EQU   $C85E      ; frames into each channel's envelope, $FF: no note
Vec_Music_Freq   EQU   $C861      ; each channel's period before its pitch offset
Vec_Expl_Flag    EQU   $C867      ; bit 7 starts an explosion; 1 while it sounds, 0 over
Vec_Expl_Timer   EQU   $C877      ; frames left of the explosion's step

; Draw family: buttons, joysticks, list counts, zero reference, line pattern.
Vec_Prev_Btns    EQU   $C810      ; buttons at the last read, kept where the mask asks
Vec_Buttons      EQU   $C811      ; buttons reported by the last read: presses or levels
Vec_Button_1_1   EQU   $C812      ; one byte per button, its bit or 0: $C812-$C819
Vec_Joy_Resltn   EQU   $C81A      ; analog joystick: the last trial bit, 0 for all eight
Vec_Joy_2_X      EQU   $C81D
Vec_Joy_2_Y      EQU   $C81E
Vec_Misc_Count   EQU   $C823      ; lines still to draw after the current one
Vec_0Ref_Enable  EQU   $C824      ; non-zero: Check0Ref resets the zero reference
Vec_Pattern      EQU   $C829      ; shift register pattern of patterned lines

; Misc family: countdown bytes, angles and their trig pairs, game options.
Vec_Counter_1    EQU   $C82E      ; six countdown bytes, $C82E-$C833
Vec_Counter_2    EQU   $C82F
Vec_Counter_3    EQU   $C830
Vec_Counter_4    EQU   $C831
Vec_Counter_5    EQU   $C832
Vec_Counter_6    EQU   $C833
Vec_RiseRun_Tmp  EQU   $C834
Vec_Angle        EQU   $C836      ; 64ths of a turn, clockwise from up
Vec_Run_Index    EQU   $C837      ; sin of the angle: size 0-128, sign 0 or $FF
Vec_Rise_Index   EQU   $C839      ; cos of the angle, the same way
Vec_RiseRun_Len  EQU   $C83B      ; length the rise and run are scaled to
Vec_Max_Players  EQU   $C84F      ; option screen: most players
Vec_Max_Games    EQU   $C850      ; and games
Vec_Num_Players  EQU   $C879      ; players chosen, from 1
Vec_Num_Game     EQU   $C87A      ; game chosen, from 1

; Text family: the size of the raster text and the text being printed.
Vec_Text_Height  EQU   $C82A      ; signed: the step from one raster line to the next, <0 down
Vec_Text_Width   EQU   $C82B      ; the beam's speed along a raster line
Vec_Str_Ptr      EQU   $C82C      ; the text being printed (word)

COLD_FLAG        EQU   $7321
; Start-up: the defaults every start leaves for a cartridge.
DEFAULT_FREQ_TABLE EQU $FC8D      ; the note table of the music routines
SEED_DEFAULT     EQU   $3A5C97    ; Vec_Random_Seed's three bytes
RFRSH_CART       EQU   30000      ; frame time a cartridge starts with
RFRSH_OWN        EQU   50000      ; our own screens: one picture per displayed frame

; Where a register of the sound chip lives in the sound image.
WORK_R0          EQU   Vec_Music_Work+13
WORK_R1          EQU   Vec_Music_Work+12
WORK_R2          EQU   Vec_Music_Work+11
WORK_R3          EQU   Vec_Music_Work+10
WORK_R4          EQU   Vec_Music_Work+9
WORK_R5          EQU   Vec_Music_Work+8
WORK_R6          EQU   Vec_Music_Work+7
WORK_R7          EQU   Vec_Music_Work+6
WORK_R8          EQU   Vec_Music_Work+5
WORK_R9          EQU   Vec_Music_Work+4
WORK_R10         EQU   Vec_Music_Work+3

; The ROM's own state.
rom_trap_addr    EQU   $C880      ; address of the system call that trapped (word)
rom_trap_text    EQU   $C882      ; its four hex digits and $80
rom_mode         EQU   $C887      ; what the screen shows: MODE_*
rom_cart_start   EQU   $C888      ; the cartridge's first instruction (word)
rom_titles       EQU   $C88A      ; its first title line (word)
rom_timer        EQU   $C88C      ; frames left on the title screen
rom_jingle_ptr   EQU   $C88D      ; next step of the start-up jingle, 0 once over (word)
rom_jingle_left  EQU   $C88F      ; frames left in the step playing
rom_count        EQU   $C892      ; loop counter of the header check and the markers
rom_marker       EQU   $C893      ; marker being drawn, 0-3
rom_text_left    EQU   $C894      ; characters a text may still draw
rom_music        EQU   $C895      ; the header's tune, played on the title screen (word)
rom_title_line   EQU   $C8A0      ; a title line cut to what may still be drawn: $C8A0-$C8E4

MODE_EMPTY       EQU   0          ; no cartridge: the main screen with NO CARTRIDGE
MODE_TITLE       EQU   1          ; a good header: its title lines, then the cartridge
MODE_BAD         EQU   2          ; a header that does not parse: BAD CARTRIDGE
